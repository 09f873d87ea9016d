#pragma once

#include <QByteArray>
#include <QStringList>

// One adb command line, with its time limit and how its input and output are treated.
struct AdbCommand
{
    // What a command is for: pairing answers with a prompt that is not output; listings are
    // never logged.
    enum class Kind { listing, pairing, connecting, read, change };

    QStringList arguments;
    double timeoutSeconds = 0;
    // Written to adb's stdin; a secret goes here rather than onto the process list.
    QByteArray input;
    Kind kind = Kind::read;
    // The input is a secret (a pairing code): never shown, only its length as asterisks.
    bool secretInput = false;
};
