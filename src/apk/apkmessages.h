#pragma once

#include <QCoreApplication>
#include <QString>

// The operator's texts of the APK reader, in one place so the tests and the translations see
// the same words. Details complete "Couldn't read the APK FILE: DETAIL"; problems stand alone.
namespace ApkMessages {

class Text
{
public:
    explicit constexpr Text(const char *english)
        : m_english(english)
    {
    }
    operator QString() const { return QCoreApplication::translate("ApkReader", m_english); }
    QString operator()() const { return *this; }

private:
    const char *m_english;
};

// %1 the file, %2 what is wrong with it.
inline constexpr Text unreadableApk{QT_TRANSLATE_NOOP("ApkReader", "Couldn't read the APK %1: %2")};

inline constexpr Text notZip{QT_TRANSLATE_NOOP("ApkReader", "it is not a ZIP archive")};
inline constexpr Text zip64{QT_TRANSLATE_NOOP("ApkReader", "it is a ZIP64 archive, which an APK never is")};
inline constexpr Text directoryOutside{
    QT_TRANSLATE_NOOP("ApkReader", "its ZIP directory lies outside the file or is too large")};
inline constexpr Text entryDamaged{QT_TRANSLATE_NOOP("ApkReader",
    "an entry of its ZIP directory is damaged, lies outside the file or overlaps another")};
// %1 an entry's name.
inline constexpr Text localHeaderMismatch{
    QT_TRANSLATE_NOOP("ApkReader", "the local header of %1 disagrees with the ZIP directory")};
inline constexpr Text unsupportedMethod{
    QT_TRANSLATE_NOOP("ApkReader", "%1 is encrypted or compressed in a way an APK never is")};
inline constexpr Text inflateFailed{
    QT_TRANSLATE_NOOP("ApkReader", "%1 doesn't decompress to its recorded size and checksum")};
// %1 an entry's name, %2 a number of MiB.
inline constexpr Text entryTooLarge{QT_TRANSLATE_NOOP("ApkReader", "%1 would decompress to more than %2 MiB")};
inline constexpr Text noManifest{QT_TRANSLATE_NOOP("ApkReader", "it has no AndroidManifest.xml")};
inline constexpr Text badManifest{
    QT_TRANSLATE_NOOP("ApkReader", "its AndroidManifest.xml is damaged or not binary XML")};
inline constexpr Text noPackage{QT_TRANSLATE_NOOP("ApkReader", "its AndroidManifest.xml names no package")};
inline constexpr Text badSigningBlock{QT_TRANSLATE_NOOP("ApkReader", "its APK Signing Block is damaged")};

inline constexpr Text notSigned{QT_TRANSLATE_NOOP("ApkReader", "The APK is not signed.")};
inline constexpr Text contentChanged{QT_TRANSLATE_NOOP("ApkReader",
    "The APK was changed after it was signed: its contents don't match the signed digest.")};
// %1 the scheme (v1, v2, v3, v3.1), %2 the signer's number from 1.
inline constexpr Text signatureInvalid{
    QT_TRANSLATE_NOOP("ApkReader", "The %1 signature of signer %2 doesn't verify.")};
inline constexpr Text keyMismatch{
    QT_TRANSLATE_NOOP("ApkReader", "The %1 signer %2 has a public key that doesn't match its certificate.")};
inline constexpr Text noKnownAlgorithm{
    QT_TRANSLATE_NOOP("ApkReader", "The %1 signer %2 uses no signature algorithm that can be checked here.")};
inline constexpr Text badCertificate{
    QT_TRANSLATE_NOOP("ApkReader", "The %1 signer %2 has no readable certificate.")};
inline constexpr Text sdkRangeMismatch{
    QT_TRANSLATE_NOOP("ApkReader", "The %1 signer %2 states an SDK range that its signed data doesn't.")};
inline constexpr Text lineageInvalid{
    QT_TRANSLATE_NOOP("ApkReader", "The %1 signer %2 carries a key rotation record that doesn't verify.")};
// %1 an entry's name.
inline constexpr Text jarEntryMismatch{
    QT_TRANSLATE_NOOP("ApkReader", "%1 doesn't match its digest in the JAR signature.")};
inline constexpr Text jarEntryUnsigned{QT_TRANSLATE_NOOP("ApkReader", "%1 is not covered by the JAR signature.")};

} // namespace ApkMessages
