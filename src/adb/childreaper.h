#pragma once

class QProcess;

// Lets go of a child without waiting for it, where a QProcess's own destructor would block
// until the child has gone: a running child is killed, and its QProcess deleted from the event
// loop once the system has reaped it. What is still unreaped when the application object ends
// goes with it.
namespace ChildReaper {

void release(QProcess *process);

} // namespace ChildReaper
