// Control ids of the property dialog (template 6000) and the texts the code writes.
#pragma once

// The dialog template.
constexpr int IDD_PROPERTIES = 6000;

enum ControlId : int {
    IDC_FORMAT = 6000,         // output format list
    IDC_SAMPLE_TYPE = 6001,    // sample type list
    IDC_F2 = 6005,
    IDC_LENGTH = 6006,         // output block length for "VarLen"
    IDC_F1 = 6007,
    IDC_BYPASS = 6008,
    IDC_APASS = 6009,
    IDC_ASTOP = 6010,
    IDC_FILT_LEN = 6011,       // designed tap count, read-only
    IDC_F4 = 6012,
    IDC_UPDATE = 6013,
    IDC_LOW_PASS = 6014,
    IDC_HIGH_PASS = 6015,
    IDC_BAND_PASS = 6016,
    IDC_F3 = 6017,
    IDC_BAND_STOP = 6018,
    IDC_DIFFERENTIATOR = 6019,
    IDC_HOST_FS = 6020,        // use the host's sampling frequency
    IDC_FS = 6021,             // typed sampling frequency
    IDC_HILBERT = 6022,
    IDC_STATUS = 6024,         // status line
    IDC_SET_PATH = 6025,
    IDC_PATH = 6026,           // impulse-response file path, read-only
    IDC_WRITE_IR = 6027,
    IDC_GANG12 = 6028,
    IDC_GANG34 = 6029,
    IDC_FFT = 6030,
};

// Status line texts.
constexpr const char* kStatusInvalid = "Invalid Parameters !!";
constexpr const char* kStatusTooLong = "Filter too Long";
