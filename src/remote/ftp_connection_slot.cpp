/*
 * Lends one FTP connection to many borrowers, counting open leases under a mutex. Each Lease's
 * destructor gives it back, and the last return wakes Replace, which then swaps in the new
 * connection and closes the old one.
 */
#include "remote/ftp_connection_slot.h"

CFtpConnectionSlot::Lease::~Lease() {
    if (m_slot) m_slot->GiveBack();
}

CFtpConnectionSlot::Lease CFtpConnectionSlot::Borrow() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nLeases;
    return Lease(this, m_connection.get());
}

void CFtpConnectionSlot::GiveBack() {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_nLeases;
    if (m_nLeases == 0) m_returned.notify_all();
}

void CFtpConnectionSlot::Replace(std::unique_ptr<CFtpConnection> connection) {
    std::unique_ptr<CFtpConnection> old;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_nWaiting;
        // Borrow may still hand out leases while this waits, because the wait releases the mutex.
        m_returned.wait(lock, [this] { return m_nLeases == 0; });
        --m_nWaiting;
        old = std::move(m_connection);
        m_connection = std::move(connection);
    }
    // QUIT is sent outside the lock: a slow server holds up nobody who only borrows.
    if (old) old->Close();
}

bool CFtpConnectionSlot::HasConnection() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connection != nullptr;
}

int CFtpConnectionSlot::Waiting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nWaiting;
}
