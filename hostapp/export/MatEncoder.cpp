// The MATLAB export (level 5, through matio): the row vector h and the struct meta.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "hostapp/export/Encoders.h"
#include "hostapp/export/ExportFormat.h"
#include "hostapp/export/MatioLibrary.h"

namespace {

// matio writes to a named file: it gets one in a private folder, read back and removed.
class ScratchFolder {
public:
    // mkdtemp creates the folder for this user only and writes its final name over the X's, so it
    // needs a string it can change.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardex-mat-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw ExportError{"cannot encode MAT: no temporary folder"};
        m_path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Makes a row vector of one row and count columns. With the last argument 0, matio copies the
// values, so it does not write through the const_cast and the caller's data need not outlive the
// call.
matvar_t* DoubleMatrix(const char* name, const double* values, size_t count) {
    size_t dims[2] = {1, count};
    return Matio().VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, const_cast<double*>(values), 0);
}

matvar_t* Text(const char* name, const std::string& text) {
    size_t dims[2] = {1, text.size()};
    return Matio().VarCreate(name, MAT_C_CHAR, MAT_T_UINT8, 2, dims, const_cast<char*>(text.data()), 0);
}

// Field names and values are matched by position: name i comes from item i. The names are pointers
// into the items' keys, so items must stay unchanged until the struct is created.
matvar_t* MetadataStruct(const std::vector<MetadataItem>& items) {
    std::vector<const char*> names;
    for (const MetadataItem& item : items) names.push_back(item.key.c_str());
    size_t dims[2] = {1, 1};
    matvar_t* meta = Matio().VarCreateStruct("meta", 2, dims, names.data(), static_cast<unsigned>(names.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const MetadataItem& item = items[i];
        matvar_t* field = nullptr;
        if (const std::string* text = std::get_if<std::string>(&item.value)) {
            field = Text(nullptr, *text);
        } else {
            field = DoubleMatrix(nullptr, &std::get<double>(item.value), 1);
        }
        // Index 0 is the only element of the 1 by 1 struct. The struct then owns the field, and
        // freeing meta frees it.
        Matio().VarSetStructFieldByIndex(meta, i, 0, field);
    }
    return meta;
}

}  // namespace

std::string EncodeMat(std::span<const double> taps, const ExportMetadata& metadata) {
    // Declared first and so destroyed last, after the input stream has closed; the folder also
    // goes when an exception leaves this function.
    const ScratchFolder folder;
    const std::string path = (folder.Path() / "filter.mat").string();
    const std::vector<MetadataItem> items = MetadataItems(metadata, taps.size());
    const MatioLibrary& matio = Matio();
    mat_t* mat = matio.CreateVer(path.c_str(), "MATLAB 5.0 MAT-file, written by vardex-host", MAT_FT_MAT5);
    if (!mat) throw ExportError{"cannot encode MAT: matio cannot create its file"};
    matvar_t* h = DoubleMatrix("h", taps.data(), taps.size());
    matvar_t* meta = MetadataStruct(items);
    // The chain stops at the first failure, so a variable that was not created is never written.
    const bool ok = h && meta && matio.VarWrite(mat, h, MAT_COMPRESSION_NONE) == 0 &&
                    matio.VarWrite(mat, meta, MAT_COMPRESSION_NONE) == 0;
    matio.VarFree(h);
    matio.VarFree(meta);
    matio.Close(mat);
    // Thrown only after the variables and the file are released, so a failed write leaks neither.
    if (!ok) throw ExportError{"cannot encode MAT: matio failed to write"};
    // Read after Close, when matio has finished the file, and in binary so that the bytes stay as
    // written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
