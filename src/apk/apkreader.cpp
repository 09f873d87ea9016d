#include "apk/apkreader.h"

#include "apk/androidmanifest.h"
#include "apk/apkmessages.h"
#include "apk/apksigningblock.h"
#include "apk/certificate.h"
#include "apk/contentdigest.h"
#include "apk/jarsignature.h"
#include "apk/schemesigner.h"
#include "apk/ziparchive.h"

#include <QDir>

#include <set>

namespace {

QString componentName(const QString &packageName, const QString &className)
{
    return packageName + QLatin1Char('/') + className;
}

// The signing block's signers, verified; problems appended to info.
ApkResult<bool> readSchemeSigners(const ZipArchive &archive, const ApkSigningBlock &block, const ApkReader::Options &options,
                                  ApkInfo *info)
{
    const std::pair<quint32, ApkSigner::Scheme> schemes[] = {
        {ApkSigningBlock::v2Id, ApkSigner::Scheme::V2},
        {ApkSigningBlock::v3Id, ApkSigner::Scheme::V3},
        {ApkSigningBlock::v31Id, ApkSigner::Scheme::V31},
    };
    std::vector<SchemeSigner> signers;
    for (const auto &[id, scheme] : schemes) {
        const QByteArray value = block.value(id);
        if (value.isEmpty())
            continue;
        ApkResult<std::vector<SchemeSigner>> parsed = SchemeSigner::parseAll(value, scheme);
        if (!parsed)
            return parsed.error();
        for (SchemeSigner &signer : parsed.value())
            signers.push_back(std::move(signer));
    }
    if (signers.empty()) {
        info->problems.append(ApkMessages::notSigned);
        return true;
    }

    std::set<SignatureAlgorithm::ContentDigest> kinds;
    for (const SchemeSigner &signer : signers)
        kinds.merge(signer.neededDigests());
    const ZipEndRecord &end = archive.endRecord();
    // The record with its comment: the digest covers everything from the record to the end.
    const std::optional<QByteArray> endRecord = archive.source().read(end.offset, archive.source().size() - end.offset);
    if (!endRecord)
        return ApkError{ApkError::Reason::Unreadable, archive.source().errorString()};
    ApkResult<std::map<SignatureAlgorithm::ContentDigest, QByteArray>> digests = ContentDigest::compute(
        archive.source(), block.offset, archive.centralDirectory(), *endRecord, kinds, options.digestThreads);
    if (!digests)
        return digests.error();

    std::map<ApkSigner::Scheme, int> numbers;
    for (const SchemeSigner &signer : signers) {
        const QStringList problems = signer.verify(digests.value(), ++numbers[signer.scheme]);
        for (const QString &problem : problems) {
            if (!info->problems.contains(problem))
                info->problems.append(problem);
        }
        info->signers.append(signer.info());
    }
    return true;
}

} // namespace

ApkResult<ApkInfo> ApkReader::read(const QString &path, const Options &options)
{
    const QString label = QDir::toNativeSeparators(path);
    QString error;
    const std::optional<ByteSource> source = ByteSource::openFile(path, &error);
    if (!source)
        return ApkError{ApkError::Reason::Unreadable, QString(ApkMessages::unreadableApk).arg(label, error)};
    return readSource(*source, label, options);
}

ApkResult<ApkInfo> ApkReader::readBytes(const QByteArray &bytes, const QString &label)
{
    return readSource(ByteSource(bytes), label, Options());
}

ApkResult<ApkInfo> ApkReader::readSource(const ByteSource &source, const QString &label, const Options &options)
{
    auto failed = [&label](ApkError error) {
        error.message = QString(ApkMessages::unreadableApk).arg(label, error.message);
        return error;
    };

    ApkResult<ZipArchive> archive = ZipArchive::open(source);
    if (!archive)
        return failed(archive.error());
    const ApkResult<std::optional<ApkSigningBlock>> block =
        ApkSigningBlock::find(source, qint64(archive->endRecord().centralDirectoryOffset));
    if (!block)
        return failed(block.error());
    // With a block the entries end where it begins: none may reach into it.
    if (block.value() && !archive.value().endEntriesAt(quint64(block.value()->offset)))
        return failed({ApkError::Reason::Damaged, ApkMessages::entryDamaged});

    const ZipEntry *manifestEntry = archive->find(QStringLiteral("AndroidManifest.xml"));
    if (!manifestEntry)
        return failed({ApkError::Reason::BadManifest, ApkMessages::noManifest});
    const ApkResult<QByteArray> manifestBytes = archive->contents(*manifestEntry, manifestLimit);
    if (!manifestBytes)
        return failed(manifestBytes.error());
    const ApkResult<AndroidManifest> manifest = AndroidManifest::parse(manifestBytes.value());
    if (!manifest)
        return failed(manifest.error());

    ApkInfo info;
    info.packageName = manifest->packageName;
    info.versionCode = manifest->versionCode;
    info.versionName = manifest->versionName;
    info.minSdk = manifest->minSdk;
    info.targetSdk = manifest->targetSdk;
    info.testOnly = manifest->testOnly;
    info.debuggable = manifest->debuggable;
    for (const QString &receiver : manifest->adminReceivers)
        info.adminReceivers.append(componentName(info.packageName, receiver));
    for (const QString &activity : manifest->provisioningModeActivities)
        info.provisioningModeActivities.append(componentName(info.packageName, activity));
    for (const QString &activity : manifest->policyComplianceActivities)
        info.policyComplianceActivities.append(componentName(info.packageName, activity));

    if (block.value()) {
        const ApkResult<bool> schemes = readSchemeSigners(archive.value(), *block.value(), options, &info);
        if (!schemes)
            return failed(schemes.error());
    } else {
        const JarSignature jar = JarSignature::verify(archive.value());
        info.problems += jar.problems;
        for (const QByteArray &der : jar.certificates) {
            ApkSigner signer;
            signer.scheme = ApkSigner::Scheme::V1;
            signer.certificateDer = der;
            if (const std::optional<Certificate> certificate = Certificate::fromDer(der)) {
                signer.certificateSha256 = certificate->sha256();
                signer.subject = certificate->subject();
            }
            info.signers.append(signer);
        }
    }
    info.verified = info.problems.isEmpty() && !info.signers.isEmpty();
    return info;
}
