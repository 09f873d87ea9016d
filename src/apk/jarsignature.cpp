#include "apk/jarsignature.h"

#include "apk/apkmessages.h"

#include <QHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A manifest or signature file: sections of "Key: value" lines, a line starting with a space
// continuing the one before, sections apart by an empty line.
using Section = QHash<QString, QString>;

std::vector<Section> parseSections(const QByteArray &text)
{
    std::vector<Section> sections(1);
    QString key;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            if (!sections.back().isEmpty())
                sections.emplace_back();
            key.clear();
            continue;
        }
        if (line.startsWith(' ')) {
            if (!key.isEmpty())
                sections.back()[key] += QString::fromUtf8(line.mid(1));
            continue;
        }
        const qsizetype colon = line.indexOf(": ");
        if (colon <= 0)
            continue;
        key = QString::fromUtf8(line.left(colon));
        sections.back()[key] = QString::fromUtf8(line.mid(colon + 2));
    }
    return sections;
}

// "SHA-256-Digest" → OpenSSL's SHA256; nothing for names this reader doesn't know.
const EVP_MD *digestNamed(QString attribute, const QString &suffix)
{
    if (!attribute.endsWith(suffix))
        return nullptr;
    attribute.chop(suffix.size());
    attribute.remove(QLatin1Char('-'));
    static const QStringList known = {QStringLiteral("SHA1"), QStringLiteral("SHA256"), QStringLiteral("SHA384"),
                                      QStringLiteral("SHA512")};
    return known.contains(attribute) ? EVP_get_digestbyname(attribute.toLatin1().constData()) : nullptr;
}

// The strongest digest a section names, and its expected value.
std::optional<std::pair<const EVP_MD *, QByteArray>> strongestDigest(const Section &section, const QString &suffix)
{
    std::optional<std::pair<const EVP_MD *, QByteArray>> best;
    for (auto it = section.cbegin(); it != section.cend(); ++it) {
        const EVP_MD *md = digestNamed(it.key(), suffix);
        if (md && (!best || EVP_MD_get_size(md) > EVP_MD_get_size(best->first)))
            best = std::pair(md, QByteArray::fromBase64(it.value().toLatin1()));
    }
    return best;
}

bool isSignatureFile(const QString &name)
{
    if (!name.startsWith(QLatin1String("META-INF/")) || name.indexOf(QLatin1Char('/'), 9) >= 0)
        return false;
    const QString upper = name.toUpper();
    return upper == QLatin1String("META-INF/MANIFEST.MF") || upper.endsWith(QLatin1String(".SF"))
        || upper.endsWith(QLatin1String(".RSA")) || upper.endsWith(QLatin1String(".DSA"))
        || upper.endsWith(QLatin1String(".EC")) || upper.startsWith(QLatin1String("META-INF/SIG-"));
}

// Signature files and the manifest are small; a cap keeps a hostile one from filling memory.
constexpr qint64 metaLimit = 16 << 20;

} // namespace

JarSignature JarSignature::verify(const ZipArchive &archive)
{
    JarSignature result;
    const QString invalid = QString(ApkMessages::signatureInvalid).arg(QStringLiteral("v1"), QStringLiteral("1"));

    const ZipEntry *manifestEntry = archive.find(QStringLiteral("META-INF/MANIFEST.MF"));
    for (const ZipEntry &entry : archive.entries()) {
        const QString upper = entry.name.toUpper();
        if (!isSignatureFile(entry.name) || upper.endsWith(QLatin1String(".SF")) || upper.endsWith(QLatin1String(".MF")))
            continue;
        const QString base = entry.name.left(entry.name.lastIndexOf(QLatin1Char('.')));
        const ZipEntry *sfEntry = archive.find(base + QStringLiteral(".SF"));
        const ApkResult<QByteArray> block = archive.contents(entry, metaLimit);
        if (!block)
            continue;
        const auto *bytes = reinterpret_cast<const unsigned char *>(block->constData());
        std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(d2i_PKCS7(nullptr, &bytes, long(block->size())),
                                                           &PKCS7_free);
        if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get()))
            continue;
        STACK_OF(X509) *signers = PKCS7_get0_signers(pkcs7.get(), nullptr, 0);
        if (!signers || sk_X509_num(signers) < 1) {
            sk_X509_free(signers);
            continue;
        }
        unsigned char *der = nullptr;
        const int derSize = i2d_X509(sk_X509_value(signers, 0), &der);
        sk_X509_free(signers);
        if (derSize <= 0)
            continue;
        result.certificates.emplace_back(reinterpret_cast<const char *>(der), derSize);
        OPENSSL_free(der);

        // The signature over the .SF, by the certificate it carries; no chain, as on Android.
        const ApkResult<QByteArray> sf = sfEntry ? archive.contents(*sfEntry, metaLimit)
                                                 : ApkResult<QByteArray>(ApkError{});
        if (!sf) {
            result.problems.append(invalid);
            continue;
        }
        std::unique_ptr<BIO, decltype(&BIO_free)> content(BIO_new_mem_buf(sf->constData(), int(sf->size())), &BIO_free);
        std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
        if (!content || !store
            || PKCS7_verify(pkcs7.get(), nullptr, store.get(), content.get(), nullptr, PKCS7_NOVERIFY | PKCS7_BINARY)
                != 1) {
            result.problems.append(invalid);
            continue;
        }

        // The .SF vouches for the whole manifest by its digest.
        const ApkResult<QByteArray> manifest = manifestEntry ? archive.contents(*manifestEntry, metaLimit)
                                                             : ApkResult<QByteArray>(ApkError{});
        const std::vector<Section> sfSections = parseSections(sf.value());
        // apksigner names the newer schemes it also signed with; read without a block, that
        // means the block was stripped to fall back on the weaker v1 signature.
        const QStringList newerSchemes =
            sfSections.front().value(QStringLiteral("X-Android-APK-Signed")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (std::any_of(newerSchemes.cbegin(), newerSchemes.cend(),
                        [](const QString &scheme) { return scheme.trimmed().toInt() >= 2; })) {
            result.problems.append(invalid);
            continue;
        }
        const auto manifestDigest = strongestDigest(sfSections.front(), QStringLiteral("-Digest-Manifest"));
        if (!manifest || !manifestDigest) {
            result.problems.append(invalid);
            continue;
        }
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_Digest(manifest->constData(), size_t(manifest->size()), digest, &length, manifestDigest->first, nullptr)
                != 1
            || QByteArray(reinterpret_cast<const char *>(digest), int(length)) != manifestDigest->second) {
            result.problems.append(invalid);
            continue;
        }

        // Only once per APK: every signer above covers the same manifest.
        if (result.certificates.size() > 1)
            continue;
        QHash<QString, Section> listed;
        for (const Section &section : parseSections(manifest.value())) {
            if (section.contains(QStringLiteral("Name")))
                listed.insert(section.value(QStringLiteral("Name")), section);
        }
        for (const ZipEntry &file : archive.entries()) {
            if (file.name.endsWith(QLatin1Char('/')) || isSignatureFile(file.name))
                continue;
            const auto section = listed.constFind(file.name);
            const auto expected =
                section == listed.cend() ? std::nullopt : strongestDigest(*section, QStringLiteral("-Digest"));
            if (!expected) {
                result.problems.append(QString(ApkMessages::jarEntryUnsigned).arg(file.name));
                break;
            }
            std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
            EVP_DigestInit_ex(context.get(), expected->first, nullptr);
            const ApkResult<bool> streamed = archive.stream(file, [&context](QByteArrayView piece) {
                EVP_DigestUpdate(context.get(), piece.data(), size_t(piece.size()));
            });
            EVP_DigestFinal_ex(context.get(), digest, &length);
            if (!streamed || QByteArray(reinterpret_cast<const char *>(digest), int(length)) != expected->second) {
                result.problems.append(QString(ApkMessages::jarEntryMismatch).arg(file.name));
                break;
            }
        }
    }
    if (result.certificates.empty())
        result.problems.append(ApkMessages::notSigned);
    return result;
}
