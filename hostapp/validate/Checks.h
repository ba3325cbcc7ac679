// The validator's checks. Each runs in its own child process (IsolatedRun) and
// reaches the library only through its two exports and the effect interface.
#pragma once

#include "hostapp/validate/CheckContext.h"
#include "hostapp/validate/CheckResult.h"

// Exactly the two entry points; GetInfoEffect with and without an info record;
// names and pin formats; the slot layout and every slot callable.
CheckResult CheckExports(const CheckContext& context);
// Create/destroy and load/unload cycles: no leak, no crash.
CheckResult CheckLifecycle(const CheckContext& context);
// Every block size x sampling frequency x pin format: finite output, nothing
// past capacity, count within capacity, "VarLen" blocks whole, and no
// allocation, lock or system call inside Process.
CheckResult CheckProcessing(const CheckContext& context);
// Process at full speed on a second thread while the UI thread designs,
// starts, stops and restores: every block silence or one whole design.
CheckResult CheckConcurrency(const CheckContext& context);
// Settings round trips under every host variant, every truncation and bit
// flip of every record size, random records: identical bytes, no crash, the
// instance usable afterwards.
CheckResult CheckState(const CheckContext& context);
// Random and garbage input through the dialog's input path under the C and a
// comma-decimal locale: no crash, nothing non-finite on the pin, in the file
// or in a field, the process locale unchanged.
CheckResult CheckInput(const CheckContext& context);
