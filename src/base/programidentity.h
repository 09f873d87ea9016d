#pragma once

// The names both programs give themselves: organisation and application (which name the
// settings and data folders), and the version with the commit it was built from.
namespace ProgramIdentity {

void apply();

} // namespace ProgramIdentity
