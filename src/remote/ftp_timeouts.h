#pragma once

// How long an FTP connection waits before it gives up, in seconds: so that a logon, a listing or
// a transfer never hangs on a server that stopped answering. Peer clients use 20 s; tests use
// less.
struct FtpTimeouts {
    long connectSeconds = 20;
    // For each reply of the server to a command.
    long replySeconds = 20;
    // A data transfer that moves no byte for this long fails.
    long stallSeconds = 20;
};
