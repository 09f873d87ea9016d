#include "apk/contentdigest.h"

#include "apk/apkmessages.h"

#include <QThread>
#include <QtEndian>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace ContentDigest {

namespace {

// A run of bytes to cut into chunks: a range of the file, or bytes at hand.
struct Section
{
    qint64 fileOffset = -1; // -1: the bytes are in memory
    QByteArrayView bytes;
    qint64 size = 0;
};

struct Chunk
{
    const Section *section;
    qint64 offset; // within the section
    qint64 size;
};

const EVP_MD *mdOf(Kind kind) { return kind == Kind::ChunkedSha512 ? EVP_sha512() : EVP_sha256(); }

// Hashes chunks [first, last) into their slots of digests. Returns false when the file
// cannot be read.
bool hashChunks(const ByteSource &source, const std::vector<Chunk> &chunks, size_t first, size_t last,
                const std::vector<Kind> &kinds, const std::vector<char *> &slots)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context)
        return false;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (size_t i = first; i < last; ++i) {
        const Chunk &chunk = chunks[i];
        QByteArrayView data;
        if (chunk.section->fileOffset < 0) {
            data = chunk.section->bytes.sliced(chunk.offset, chunk.size);
        } else {
            if (!source.readInto(chunk.section->fileOffset + chunk.offset, buffer.data(), chunk.size))
                return false;
            data = QByteArrayView(buffer.constData(), chunk.size);
        }
        unsigned char prefix[5] = {0xa5};
        qToLittleEndian<quint32>(quint32(chunk.size), prefix + 1);
        for (size_t k = 0; k < kinds.size(); ++k) {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            if (EVP_DigestInit_ex(context.get(), mdOf(kinds[k]), nullptr) != 1
                || EVP_DigestUpdate(context.get(), prefix, sizeof prefix) != 1
                || EVP_DigestUpdate(context.get(), data.data(), size_t(data.size())) != 1
                || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
                return false;
            std::memcpy(slots[k] + i * length, digest, length);
        }
    }
    return true;
}

} // namespace

ApkResult<std::map<Kind, QByteArray>> compute(const ByteSource &source, qint64 entriesEnd,
                                              QByteArrayView centralDirectory, QByteArrayView endRecord,
                                              const std::set<Kind> &wanted, int threads)
{
    std::vector<Kind> kinds;
    for (Kind kind : wanted) {
        if (kind != Kind::None)
            kinds.push_back(kind);
    }
    // The end record as if the block were absent: the directory starts where the entries end.
    QByteArray record = endRecord.toByteArray();
    if (record.size() < 20 || entriesEnd < 0 || entriesEnd > source.size())
        return ApkError{ApkError::Reason::Damaged, ApkMessages::entryDamaged};
    qToLittleEndian<quint32>(quint32(entriesEnd), record.data() + 16);

    const Section sections[] = {
        {0, {}, entriesEnd},
        {-1, centralDirectory, centralDirectory.size()},
        {-1, record, record.size()},
    };
    std::vector<Chunk> chunks;
    for (const Section &section : sections) {
        for (qint64 at = 0; at < section.size; at += chunkSize)
            chunks.push_back({&section, at, std::min(chunkSize, section.size - at)});
    }
    std::vector<QByteArray> digests;
    std::vector<char *> slots;
    for (Kind kind : kinds)
        digests.emplace_back(qsizetype(chunks.size()) * EVP_MD_get_size(mdOf(kind)), '\0');
    // Raw pointers taken before the threads start: each writes its own chunks' slots.
    for (QByteArray &digest : digests)
        slots.push_back(digest.data());

    // Two halves on two threads: each reads and hashes its own half of the file, so the
    // hashing (the cost) runs in parallel and the disk is read in two streams.
    threads = std::clamp(std::min(threads, QThread::idealThreadCount()), 1, 2);
    if (chunks.size() < 8)
        threads = 1;
    const size_t middle = threads == 2 ? chunks.size() / 2 : chunks.size();
    std::atomic<bool> secondOk = true;
    std::thread second;
    if (threads == 2) {
        std::optional<ByteSource> other = source.reopen();
        if (!other)
            return ApkError{ApkError::Reason::Unreadable, source.errorString()};
        second = std::thread([&, other = std::move(*other)] {
            secondOk = hashChunks(other, chunks, middle, chunks.size(), kinds, slots);
        });
    }
    const bool firstOk = hashChunks(source, chunks, 0, middle, kinds, slots);
    if (second.joinable())
        second.join();
    if (!firstOk || !secondOk)
        return ApkError{ApkError::Reason::Unreadable, source.errorString()};

    std::map<Kind, QByteArray> result;
    for (size_t k = 0; k < kinds.size(); ++k) {
        unsigned char prefix[5] = {0x5a};
        qToLittleEndian<quint32>(quint32(chunks.size()), prefix + 1);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (!context || EVP_DigestInit_ex(context.get(), mdOf(kinds[k]), nullptr) != 1
            || EVP_DigestUpdate(context.get(), prefix, sizeof prefix) != 1
            || EVP_DigestUpdate(context.get(), digests[k].constData(), size_t(digests[k].size())) != 1
            || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
            return ApkError{ApkError::Reason::Unreadable, ApkMessages::entryDamaged};
        result[kinds[k]] = QByteArray(reinterpret_cast<const char *>(digest), int(length));
    }
    return result;
}

} // namespace ContentDigest
