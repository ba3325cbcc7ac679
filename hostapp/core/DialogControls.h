// The controls of the effect's dialog that the host's front ends work, by the
// ids their windows carry (the window system's snapshots show them too).
#pragma once

namespace dialog_controls {

constexpr int kFormat = 6000;
constexpr int kF2 = 6005;
constexpr int kLength = 6006;
constexpr int kF1 = 6007;
constexpr int kAPass = 6009;
constexpr int kAStop = 6010;
constexpr int kFiltLen = 6011;
constexpr int kF4 = 6012;
constexpr int kUpdate = 6013;
constexpr int kLowPass = 6014;
constexpr int kHighPass = 6015;
constexpr int kBandPass = 6016;
constexpr int kF3 = 6017;
constexpr int kBandStop = 6018;
constexpr int kDifferentiator = 6019;
constexpr int kHostFs = 6020;
constexpr int kFs = 6021;
constexpr int kHilbert = 6022;
constexpr int kStatus = 6024;
constexpr int kSetPath = 6025;
constexpr int kWriteIr = 6027;
constexpr int kGang12 = 6028;
constexpr int kGang34 = 6029;
constexpr int kGraph = 123456;

// Entries of the output format list.
constexpr int kPlayBufferEntry = 0;
constexpr int kVarLenEntry = 1;

}  // namespace dialog_controls
