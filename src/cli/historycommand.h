#pragma once

// `tessary-setup history [--json | --csv]`: the runs and enrollment QR codes recorded on this
// computer, as a table, as JSON or as CSV.
namespace CommandLine {

int showHistory(bool json, bool csv);

} // namespace CommandLine
