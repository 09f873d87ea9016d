#pragma once

class Interruption;
class QCommandLineParser;
class SetupModel;

// `tessary-setup pair-qr [--timeout SECONDS]`: shows a QR code for the screen's Wireless
// debugging to scan, then sets up the screen that scanned it, as setup does.
namespace CommandLine {

int pairByQrCode(const QCommandLineParser &parser, SetupModel &model, bool json, Interruption &interruption);

} // namespace CommandLine
