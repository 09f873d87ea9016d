#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

struct evp_md_ctx_st;

// SHA-256 through OpenSSL's EVP interface, which picks the processor's SHA instructions
// where there are any. Fed a piece at a time, so a download is hashed as it arrives.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256 &&) noexcept;
    Sha256 &operator=(Sha256 &&) noexcept;

    void addData(QByteArrayView bytes);
    // The digest as 64 lower-case hex digits. Ends the hashing: nothing may be added after.
    QString hexDigest();

    // One pass over the whole file in large reads; nothing when it cannot be read.
    // Blocks for as long as the disk takes: call it off the GUI thread.
    static std::optional<QString> ofFile(const QString &filePath);

    // Frees OpenSSL's per-thread state of the calling thread. For work on a shared pool
    // thread, which may still be alive when the program ends and so never frees it itself.
    static void releaseThreadState();

private:
    struct Free
    {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};
