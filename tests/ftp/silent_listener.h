#pragma once

// A port on 127.0.0.1 that takes connections into its backlog and never says a word: a server
// that hangs after the connection is made.
class SilentListener final {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};
