// GET /api/export/FORMAT: the filter on the output pin as a file to download, with the
// metadata of the requirements the dialog shows and the figures measured against it (FORMAT: csv, json, npy, mat, h, wav, txt;
// ?fixed=q15|q23|q31 adds the integers to a C header). HTTP only: most formats are not JSON.
#pragma once

#include <string>

#include "hostapp/serve/WebApi.h"

class ServeSession;

// Throws ServeError: 404 for an unknown format, 409 while the pin holds no design.
WebResponse ExportResponse(const ServeSession& session, const std::string& format, const WebRequest& request);
