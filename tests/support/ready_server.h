#pragma once

#include <signal.h>
#include <sys/prctl.h>

#include <QProcess>
#include <QStringList>
#include <string>

// A test server dies with the test that started it: one left behind by a test that crashed would
// hold the test's output open, and CTest would wait for it for ever.
inline void DieWithParent(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Starts a test server under Debian's own python3 (the python3 first on PATH may be another one,
// without the modules the servers need) and waits until it prints "ready PORT", which it does
// once it listens. Returns the port, or 0 with error saying what went wrong; name names the
// server in the error.
inline int StartReadyServer(QProcess& process, const QStringList& arguments,
                            const std::string& name, int timeoutMilliseconds, std::string& error) {
    constexpr const char* kPython = "/usr/bin/python3";
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithParent(process);
    process.start(kPython, arguments);
    if (!process.waitForStarted(timeoutMilliseconds)) {
        error = "cannot start " + std::string(kPython) + ": " + process.errorString().toStdString();
        return 0;
    }
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(timeoutMilliseconds)) {
            error = name + " did not say it was ready";
            return 0;
        }
    }
    const QByteArray line = process.readLine().trimmed();
    if (!line.startsWith("ready ")) {
        error = name + " said: " + line.toStdString();
        return 0;
    }
    return line.mid(6).toInt();
}
