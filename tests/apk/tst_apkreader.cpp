#include "apk/androidmanifest.h"
#include "apk/apkmessages.h"
#include "apk/apkreader.h"
#include "apk/apksigner.h"

#include "support/apkbuilder.h"
#include "support/apksigning.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace ApkBuilder;

namespace {

constexpr quint32 nameId = 0x01010003;
constexpr quint32 permissionId = 0x01010006;

} // namespace

// The reader against APKs built here and signed by Debian's apksigner, and against broken ones.
class TestApkReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ApkSigning m_signing{m_dir.path()};
    QString m_apksigner = m_signing.apksigner();

    QString path(const QString &name) const { return m_signing.path(name); }
    static bool run(const QString &program, const QStringList &arguments) { return ApkSigning::run(program, arguments); }
    QStringList signer(const QString &key) const { return m_signing.signer(key); }
    static bool write(const QString &file, const QByteArray &bytes) { return ApkSigning::write(file, bytes); }
    static QByteArray contents(const QString &file) { return ApkSigning::contents(file); }

    static QByteArray unsignedApk()
    {
        return zip({{QStringLiteral("AndroidManifest.xml"), binaryXml(ownerManifest()), true},
                    {QStringLiteral("classes.dex"), QByteArray(300000, 'd'), true},
                    {QStringLiteral("res/raw/blob.bin"), QByteArray(3 << 20, 'x'), false}});
    }

    ApkSigning::Verdict apksignerVerdict(const QString &file) const { return m_signing.verdict(file); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!m_signing.available())
            return;
        QVERIFY(m_signing.makeRsaKey(QStringLiteral("rsa"), QStringLiteral("/CN=Kiosk Test/O=Example, Inc./C=DE")));
        QVERIFY(m_signing.makeKey(QStringLiteral("ec"),
                        {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:P-256")},
                        QStringLiteral("/CN=Kiosk Rotated")));
        QVERIFY(write(path(QStringLiteral("unsigned.apk")), unsignedApk()));
        // The same with a ZIP comment, which the content digest covers with the end record.
        QByteArray commented = unsignedApk();
        const QByteArray comment = "built for a test";
        qToLittleEndian<quint16>(quint16(comment.size()), commented.data() + commented.size() - 2);
        QVERIFY(write(path(QStringLiteral("commented.apk")), commented + comment));
    }

    // The manifest's facts, each case one way real manifests differ.
    void manifest_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        const XmlElement owner = ownerManifest();
        QTest::newRow("UTF-16 pool") << binaryXml(owner) << "summary"
                                     << "com.example.kiosk 42 4.2.0 24 29 | "
                                        "com.example.kiosk.AdminReceiver | com.example.kiosk.ProvisioningModeActivity | "
                                        "com.example.shared.ComplianceActivity";
        QTest::newRow("UTF-8 pool") << binaryXml(owner, true) << "summary"
                                    << "com.example.kiosk 42 4.2.0 24 29 | "
                                       "com.example.kiosk.AdminReceiver | com.example.kiosk.ProvisioningModeActivity | "
                                       "com.example.shared.ComplianceActivity";

        auto withReceiver = [&](auto change) {
            XmlElement manifest = owner;
            change(manifest.children[1].children[0]);
            return binaryXml(manifest);
        };
        QTest::newRow("receiver name without a dot") << withReceiver([](XmlElement &receiver) {
            receiver.attributes[0].text = QStringLiteral("Admin");
        }) << "admins" << "com.example.kiosk.Admin";
        QTest::newRow("receiver without BIND_DEVICE_ADMIN") << withReceiver([](XmlElement &receiver) {
            receiver.attributes.removeAt(1);
        }) << "admins" << "";
        QTest::newRow("receiver without device_admin meta-data") << withReceiver([](XmlElement &receiver) {
            receiver.children.removeAt(0);
        }) << "admins" << "";
        QTest::newRow("receiver without DEVICE_ADMIN_ENABLED") << withReceiver([](XmlElement &receiver) {
            receiver.children[1].children[0].attributes[0].text = QStringLiteral("android.intent.action.BOOT_COMPLETED");
        }) << "admins" << "";
        // Attributes count by resource id: a misleading name with the right id still counts,
        // the right name with another id does not.
        QTest::newRow("permission by id, other name") << withReceiver([](XmlElement &receiver) {
            receiver.attributes[1].name = QStringLiteral("perm");
        }) << "admins" << "com.example.kiosk.AdminReceiver";
        QTest::newRow("permission name, other id") << withReceiver([](XmlElement &receiver) {
            receiver.attributes[1].resourceId = 0x01010007;
        }) << "admins" << "";
        QTest::newRow("no resource id, name decides") << withReceiver([](XmlElement &receiver) {
            receiver.attributes[1].resourceId = 0;
        }) << "admins" << "com.example.kiosk.AdminReceiver";

        XmlElement typed = owner;
        typed.attributes[0] = {QStringLiteral("versionCode"), 0x0101021b, XmlAttribute::IntHex, {}, 0x7fffffff, true};
        typed.children[0].attributes[0] = XmlAttribute::string(QStringLiteral("minSdkVersion"), 0x0101020c, QStringLiteral("21"));
        typed.children[1].attributes = {XmlAttribute::boolean(QStringLiteral("debuggable"), 0x0101000f, true),
                                        {QStringLiteral("testOnly"), 0x01010272, XmlAttribute::Int, {}, 1, true}};
        typed.children[1].children.clear();
        QTest::newRow("hex code, SDK as text, flags") << binaryXml(typed) << "summary" << "com.example.kiosk 2147483647 4.2.0 21 29 debuggable testOnly |  |  | ";
        XmlElement referenced = owner;
        referenced.attributes[1] = {QStringLiteral("versionName"), 0x0101021c, XmlAttribute::Reference, {}, 0x7f0b0001, true};
        QTest::newRow("version name as a resource reference") << binaryXml(referenced) << "versionName" << "";
    }

    void manifest()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, field);
        QFETCH(QString, expected);

        const ApkResult<AndroidManifest> parsed = AndroidManifest::parse(xml);
        QVERIFY2(parsed, qPrintable(parsed ? QString() : parsed.error().message));
        const AndroidManifest &m = parsed.value();
        QString actual;
        if (field == QLatin1String("admins")) {
            actual = m.adminReceivers.join(QLatin1Char(','));
        } else if (field == QLatin1String("versionName")) {
            actual = m.versionName;
        } else {
            QStringList facts = {m.packageName, QString::number(m.versionCode), m.versionName,
                                 QString::number(m.minSdk), QString::number(m.targetSdk)};
            if (m.debuggable)
                facts << QStringLiteral("debuggable");
            if (m.testOnly)
                facts << QStringLiteral("testOnly");
            actual = QStringList{facts.join(QLatin1Char(' ')), m.adminReceivers.join(QLatin1Char(',')),
                                 m.provisioningModeActivities.join(QLatin1Char(',')),
                                 m.policyComplianceActivities.join(QLatin1Char(','))}
                         .join(QStringLiteral(" | "));
        }
        QCOMPARE(actual, expected);
    }

    // The same files through the reader and through apksigner: same package, same verdict,
    // same signer.
    void signedApk_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("signArguments");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("signerKey");

        QTest::newRow("v1 only") << "unsigned.apk" << QStringList{QStringLiteral("--min-sdk-version"), QStringLiteral("14"),
                                                QStringLiteral("--v1-signing-enabled"), QStringLiteral("true"),
                                                QStringLiteral("--v2-signing-enabled"), QStringLiteral("false"),
                                                QStringLiteral("--v3-signing-enabled"), QStringLiteral("false")}
                                 << "v1" << "rsa";
        QTest::newRow("v2 and v3, ZIP comment") << "commented.apk" << QStringList{QStringLiteral("--min-sdk-version"), QStringLiteral("24"),
                                                  QStringLiteral("--v1-signing-enabled"), QStringLiteral("false"),
                                                  QStringLiteral("--v2-signing-enabled"), QStringLiteral("true"),
                                                  QStringLiteral("--v3-signing-enabled"), QStringLiteral("true")}
                                   << "v3" << "rsa";
        QTest::newRow("rotated key") << "unsigned.apk" << QStringList{QStringLiteral("--min-sdk-version"), QStringLiteral("24"),
                                                    QStringLiteral("--lineage"), QStringLiteral("lineage")}
                                     << "v3" << "ec";
    }

    void signedApk()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, signArguments);
        QFETCH(QString, scheme);
        QFETCH(QString, signerKey);
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);

        const QString output = path(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                                    + QStringLiteral(".apk"));
        QStringList arguments = {QStringLiteral("sign")};
        arguments += signer(QStringLiteral("rsa"));
        const qsizetype lineage = signArguments.indexOf(QStringLiteral("lineage"));
        if (lineage >= 0) {
            signArguments[lineage] = path(QStringLiteral("lineage"));
            if (!QFile::exists(signArguments[lineage])) {
                QVERIFY(run(m_apksigner, QStringList{QStringLiteral("rotate"), QStringLiteral("--out"), signArguments[lineage],
                                                     QStringLiteral("--old-signer")}
                                             + signer(QStringLiteral("rsa")) + QStringList{QStringLiteral("--new-signer")}
                                             + signer(QStringLiteral("ec"))));
            }
            arguments += QStringList{QStringLiteral("--next-signer")} + signer(QStringLiteral("ec"));
        }
        arguments += signArguments;
        arguments += {QStringLiteral("--out"), output, path(input)};
        QVERIFY(run(m_apksigner, arguments));
        const ApkSigning::Verdict verdict = apksignerVerdict(output);
        QVERIFY2(verdict.verifies, qPrintable(verdict.output));

        const ApkResult<ApkInfo> info = ApkReader::read(output);
        QVERIFY2(info, qPrintable(info ? QString() : info.error().message));
        QCOMPARE(info->packageName, QStringLiteral("com.example.kiosk"));
        QCOMPARE(info->versionCode, 42);
        QCOMPARE(info->versionName, QStringLiteral("4.2.0"));
        QCOMPARE(info->adminReceivers, QStringList{QStringLiteral("com.example.kiosk/com.example.kiosk.AdminReceiver")});
        QVERIFY2(info->verified, qPrintable(info->problems.join(QLatin1Char('\n'))));
        const ApkSigner *current = info->currentSigner();
        QVERIFY(current);
        QCOMPARE(current->schemeName(), scheme);
        QVERIFY2(current->certificateSha256 == verdict.sha256, qPrintable(verdict.output));
        QCOMPARE(current->subject, verdict.subject);
        if (lineage >= 0)
            QCOMPARE(current->lineageSha256.size(), 2);

        // The same file read from memory, on one thread, gives the same answer.
        const ApkResult<ApkInfo> fromBytes = ApkReader::readBytes(contents(output));
        QVERIFY(fromBytes && fromBytes->verified);
    }

    // A signed APK changed afterwards: read, but not verified, and the operator learns why.
    void tampered_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("schemes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("v2: a stored byte") << "entry" << "v2v3" << QString(ApkMessages::contentChanged);
        // The block's last signature is the v3 signer's.
        QTest::newRow("v3: a signature byte") << "signature" << "v2v3"
                                              << QString(ApkMessages::signatureInvalid).arg(QStringLiteral("v3"), QStringLiteral("1"));
        QTest::newRow("v1: a stored byte") << "entry" << "v1"
                                           << QString(ApkMessages::jarEntryMismatch).arg(QStringLiteral("res/raw/blob.bin"));
        // Without its block the APK would pass on the v1 signature alone, were it not for the
        // .SF naming the schemes it was also signed with.
        QTest::newRow("v1 and v2: block stripped") << "block" << "all"
                                                   << QString(ApkMessages::signatureInvalid).arg(QStringLiteral("v1"), QStringLiteral("1"));
    }

    void tampered()
    {
        QFETCH(QString, what);
        QFETCH(QString, schemes);
        QFETCH(QString, problem);
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);
        const QString signedApk = path(QStringLiteral("tamper-%1.apk").arg(schemes));
        if (!QFile::exists(signedApk)) {
            QStringList only;
            if (schemes == QLatin1String("v1"))
                only = {QStringLiteral("--v2-signing-enabled"), QStringLiteral("false"), QStringLiteral("--v3-signing-enabled"),
                        QStringLiteral("false")};
            else if (schemes == QLatin1String("v2v3"))
                only = {QStringLiteral("--v1-signing-enabled"), QStringLiteral("false")};
            QVERIFY(run(m_apksigner, QStringList{QStringLiteral("sign")} + signer(QStringLiteral("rsa")) + only
                                         + QStringList{QStringLiteral("--min-sdk-version"), QStringLiteral("14"),
                                                       QStringLiteral("--out"), signedApk, path(QStringLiteral("unsigned.apk"))}));
        }
        QByteArray bytes = contents(signedApk);
        if (what == QLatin1String("entry")) {
            const qsizetype at = bytes.indexOf(QByteArray(64, 'x'));
            QVERIFY(at > 0);
            bytes[at + 1000] = 'y';
        } else if (what == QLatin1String("block")) {
            const qsizetype endRecord = bytes.size() - 22;
            const quint32 directory = qFromLittleEndian<quint32>(bytes.constData() + endRecord + 16);
            const quint64 blockSize = qFromLittleEndian<quint64>(bytes.constData() + directory - 24);
            const quint32 blockStart = directory - quint32(blockSize) - 8;
            bytes.remove(blockStart, directory - blockStart);
            qToLittleEndian<quint32>(blockStart, bytes.data() + bytes.size() - 22 + 16);
        } else {
            // The signature's last byte: it ends just before the length of the public key,
            // which here is a 2048-bit RSA key's SubjectPublicKeyInfo.
            const qsizetype magic = bytes.indexOf("APK Sig Block 42");
            QVERIFY(magic > 0);
            const qsizetype key = bytes.lastIndexOf(QByteArray::fromHex("30820122300d06092a864886f70d0101010500"), magic);
            QVERIFY(key > 0);
            bytes[key - 4 - 1] = char(bytes[key - 4 - 1] ^ 0x01);
        }
        const ApkResult<ApkInfo> info = ApkReader::readBytes(bytes, QStringLiteral("changed.apk"));
        QVERIFY2(info, qPrintable(info ? QString() : info.error().message));
        QVERIFY(!info->verified);
        QCOMPARE(info->problems, QStringList{problem});
    }

    // Broken and hostile files: one clear error each, never a crash or a hang.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason");

        const QByteArray good = unsignedApk();
        const qsizetype endRecord = good.size() - 22;
        const quint32 directoryOffset = qFromLittleEndian<quint32>(good.constData() + endRecord + 16);
        auto patched = [](QByteArray bytes, qsizetype at, quint32 value, int width = 4) {
            if (width == 4)
                qToLittleEndian<quint32>(value, bytes.data() + at);
            else
                qToLittleEndian<quint16>(quint16(value), bytes.data() + at);
            return bytes;
        };
        using R = ApkError::Reason;

        QTest::newRow("empty file") << QByteArray() << int(R::NotZip);
        QTest::newRow("truncated") << good.left(good.size() / 2) << int(R::NotZip);
        QTest::newRow("directory offset past the end") << patched(good, endRecord + 16, quint32(good.size()))
                                                      << int(R::Damaged);
        QTest::newRow("lying entry count") << patched(patched(good, endRecord + 8, 60000, 2), endRecord + 10, 60000, 2)
                                           << int(R::Damaged);
        QTest::newRow("ZIP64 marker") << patched(good, endRecord + 16, 0xffffffff) << int(R::Unsupported);
        // The second entry's local header offset moved onto the first.
        const qsizetype secondCentral = good.indexOf("PK\x01\x02", directoryOffset + 4);
        QTest::newRow("overlapping entries") << patched(good, secondCentral + 42, 0) << int(R::Damaged);
        // The manifest's local header says stored, the directory deflated.
        QTest::newRow("local header disagrees") << patched(good, 8, 0, 2) << int(R::Damaged);

        auto apkWithManifest = [](const QByteArray &xml) { return zip({{QStringLiteral("AndroidManifest.xml"), xml, true}}); };
        QTest::newRow("no manifest") << zip({{QStringLiteral("classes.dex"), QByteArray(10, 'd'), false}})
                                     << int(R::BadManifest);
        const QByteArray xml = binaryXml(ownerManifest());
        // The string pool's chunk size set to 0: a walk that trusted it would never move.
        QTest::newRow("looping chunk") << apkWithManifest(patched(xml, 8 + 4, 0)) << int(R::BadManifest);
        QTest::newRow("chunk longer than the file") << apkWithManifest(patched(xml, 8 + 4, 0x7fffffff)) << int(R::BadManifest);
        QTest::newRow("lying string count") << apkWithManifest(patched(xml, 8 + 8, 0x10000000)) << int(R::BadManifest);
        const qsizetype element = xml.indexOf(QByteArray::fromHex("02011000"));
        QTest::newRow("lying attribute count") << apkWithManifest(patched(xml, element + 28, 0xffff, 2))
                                               << int(R::BadManifest);
        QTest::newRow("string index outside the pool") << apkWithManifest(patched(xml, element + 20, 0x00ffffff))
                                                       << int(R::BadManifest);

        // 32 MiB of zeros deflate to about 32 KiB: refused by its recorded size...
        const QByteArray zeros(32 << 20, '\0');
        QByteArray bomb = apkWithManifest(zeros);
        QTest::newRow("deflate bomb") << bomb << int(R::Damaged);
        // ...and when the directory lies about that size, as soon as inflating passes it.
        const qsizetype bombCentral = bomb.indexOf("PK\x01\x02");
        bomb = patched(bomb, 22, 1000);
        bomb = patched(bomb, bombCentral + 24, 1000);
        QTest::newRow("deflate bomb, lying size") << bomb << int(R::Damaged);

        // Signing blocks of one ID-value pair: first with honest sizes as a check of the
        // builder, then lying in one place each.
        auto withBlock = [&](quint64 leading, quint64 trailing, quint64 pairLength) {
            QByteArray block;
            block.append(QByteArray(8, '\0'));
            qToLittleEndian<quint64>(leading, block.data());
            block.append(QByteArray(8, '\0'));
            qToLittleEndian<quint64>(pairLength, block.data() + 8);
            block.append(QByteArray::fromHex("1a870971") + QByteArray(4, '\0'));
            block.append(QByteArray(8, '\0'));
            qToLittleEndian<quint64>(trailing, block.data() + block.size() - 8);
            block.append("APK Sig Block 42");
            const QByteArray apk = good.left(directoryOffset) + block + good.mid(directoryOffset);
            return patched(apk, apk.size() - 22 + 16, directoryOffset + quint32(block.size()));
        };
        QTest::newRow("signing block, v2 value not a signer list") << withBlock(40, 40, 8) << int(R::BadSigningBlock);
        QTest::newRow("signing block, size fields disagree") << withBlock(40, 41, 8) << int(R::BadSigningBlock);
        QTest::newRow("signing block, pair longer than the block") << withBlock(40, 40, 4096) << int(R::BadSigningBlock);
        QTest::newRow("signing block, size beyond the file") << withBlock(1u << 30, 1u << 30, 8) << int(R::BadSigningBlock);
    }

    void hostile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reason);

        const ApkResult<ApkInfo> info = ApkReader::readBytes(bytes, QStringLiteral("hostile.apk"));
        QVERIFY2(!info, "a broken file was read as an APK");
        QCOMPARE(int(info.error().reason), reason);
        QVERIFY2(info.error().message.startsWith(QLatin1String("Couldn't read the APK hostile.apk: ")),
                 qPrintable(info.error().message));
    }

    void missingFile()
    {
        const ApkResult<ApkInfo> info = ApkReader::read(path(QStringLiteral("absent.apk")));
        QVERIFY(!info);
        QCOMPARE(info.error().reason, ApkError::Reason::Unreadable);
        QVERIFY2(info.error().message.contains(QLatin1String("absent.apk")), qPrintable(info.error().message));
    }

    void unsignedIsReadButNotVerified()
    {
        const ApkResult<ApkInfo> info = ApkReader::readBytes(unsignedApk());
        QVERIFY(info);
        QVERIFY(!info->verified);
        QCOMPARE(info->problems, QStringList{ApkMessages::notSigned});
        QCOMPARE(info->currentSigner(), nullptr);
    }

    void digestForms()
    {
        const QString hex = QStringLiteral("8090f6630b4e8962479123249087cb4658feaae36a1b57dbeafd74d109b333dc");
        // The example Android's enrollment documentation gives.
        QCOMPARE(ApkSigner::qrChecksum(hex), QStringLiteral("gJD2YwtOiWJHkSMkkIfLRlj-quNqG1fb6v100QmzM9w="));
        QCOMPARE(ApkSigner::fingerprint(hex).left(12), QStringLiteral("80:90:F6:63:"));
        QCOMPARE(ApkSigner::fingerprint(hex).size(), 32 * 3 - 1);
    }
};

QTEST_GUILESS_MAIN(TestApkReader)
#include "tst_apkreader.moc"
