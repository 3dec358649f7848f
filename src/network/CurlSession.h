#pragma once

#include "common/UserError.h"

#include <QByteArray>
#include <QString>

#include <memory>

typedef void CURL;

namespace network {

struct TransferControl;

// A transfer that failed; text() is the reason in Portuguese, curlCode() the library's
// code (0 when the failure came from our side, e.g. a missing file).
class TransferError : public common::TextError
{
public:
    TransferError(const QString &text, int curlCode = 0) : common::TextError(text), m_curlCode(curlCode) {}
    int curlCode() const { return m_curlCode; }
    // The connection itself could not be made (name, refused, time-out while connecting).
    bool isConnectFailure() const;
    bool isCancelled() const;

private:
    int m_curlCode;
};

// The text of a transfer the user stopped with "Cancelar".
QString cancelledTransferText();

// One libcurl easy handle with what every network call of the system shares: the
// server's certificate verified (against caFile when a private server names one), no
// signals, the cancel flag and progress of a TransferControl, and the library's own
// error detail. Each client sets its protocol options on handle() and calls perform().
class CurlSession
{
public:
    CurlSession(const QString &caFile, TransferControl *control);
    ~CurlSession();
    CurlSession(const CurlSession &) = delete;
    CurlSession &operator=(const CurlSession &) = delete;

    CURL *handle() const { return m_curl; }
    // Options take const char*; the session keeps the bytes alive until it ends.
    const char *keep(const QString &text);
    const char *keep(const QByteArray &bytes);

    // Runs the transfer; returns the libcurl code (0 on success).
    int perform();
    // The reason for code in words: the library's detail when it gave one.
    QString detail(int code) const;
    long responseCode() const;

private:
    CURL *m_curl;
    TransferControl *m_control;
    char m_error[256] = {};
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};

} // namespace network
