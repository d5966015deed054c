/*
 * Test doubles that record shell opens and clipboard writes instead of performing them.
 */
#include "recorders.h"

#include <gtest/gtest.h>

ShellResult RecordingShell::Open(const std::string& target, const std::string& workingDirectory,
                                 QObject* owner) {
    ShellResult result = ShellResult::Ok;
    if (forcedResult) result = *forcedResult;
    else if (!IsAddressWithScheme(target)) result = CheckLocalTarget(target);
    // foundResult replaces only an Ok for a target without a scheme, so it also replaces an Ok
    // that forcedResult gave.
    if (result == ShellResult::Ok && foundResult && !IsAddressWithScheme(target))
        result = *foundResult;
    calls.push_back({target, workingDirectory, owner, result});
    return result;
}

bool RecordingClipboard::SetText(const std::string& value) {
    if (refuse) return false;
    text = value;
    ++setCount;
    return true;
}
