#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "remote/ftp_connection.h"

// Holds the open FTP connection and lends it out: a logoff or reconnect that replaces or closes
// it waits until every listing that borrowed it has given it back, so a connection is never
// closed under a worker.
class CFtpConnectionSlot final {
public:
    // A borrowed connection (or none); given back when the lease goes.
    class Lease final {
    public:
        Lease(Lease&& other) noexcept : m_slot(other.m_slot), m_connection(other.m_connection) {
            other.m_slot = nullptr;
        }
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        CFtpConnection* get() const { return m_connection; }
        CFtpConnection* operator->() const { return m_connection; }
        explicit operator bool() const { return m_connection != nullptr; }

    private:
        friend class CFtpConnectionSlot;
        Lease(CFtpConnectionSlot* slot, CFtpConnection* connection)
            : m_slot(slot), m_connection(connection) {}

        CFtpConnectionSlot* m_slot;
        CFtpConnection* m_connection;
    };

    CFtpConnectionSlot() = default;
    CFtpConnectionSlot(const CFtpConnectionSlot&) = delete;
    CFtpConnectionSlot& operator=(const CFtpConnectionSlot&) = delete;

    Lease Borrow();
    // Waits until nothing is borrowed, then closes the old connection and keeps the new one.
    void Replace(std::unique_ptr<CFtpConnection> connection);
    void Close() { Replace(nullptr); }
    bool HasConnection() const;
    // How many callers wait for the connection to be given back (for tests and diagnostics).
    int Waiting() const;

private:
    void GiveBack();

    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::unique_ptr<CFtpConnection> m_connection;
    int m_nLeases = 0;
    int m_nWaiting = 0;
};
