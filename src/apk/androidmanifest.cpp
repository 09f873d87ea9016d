#include "apk/androidmanifest.h"

#include "apk/apkmessages.h"
#include "apk/binaryxmldocument.h"

namespace {

// android.R.attr ids; attributes are matched by them, as Android does, not by name.
namespace Attr {
constexpr quint32 name = 0x01010003;
constexpr quint32 permission = 0x01010006;
constexpr quint32 debuggable = 0x0101000f;
constexpr quint32 minSdkVersion = 0x0101020c;
constexpr quint32 versionCode = 0x0101021b;
constexpr quint32 versionName = 0x0101021c;
constexpr quint32 targetSdkVersion = 0x01010270;
constexpr quint32 testOnly = 0x01010272;
} // namespace Attr

const QString bindDeviceAdmin = QStringLiteral("android.permission.BIND_DEVICE_ADMIN");
const QString deviceAdminMetaData = QStringLiteral("android.app.device_admin");
const QString deviceAdminEnabled = QStringLiteral("android.app.action.DEVICE_ADMIN_ENABLED");
const QString getProvisioningMode = QStringLiteral("android.app.action.GET_PROVISIONING_MODE");
const QString adminPolicyCompliance = QStringLiteral("android.app.action.ADMIN_POLICY_COMPLIANCE");

QString nameOf(const BinaryXmlElement &element)
{
    const BinaryXmlAttribute *name = element.attribute(Attr::name, u"name");
    return name ? name->stringValue().value_or(QString()) : QString();
}

// The actions of all the component's intent filters.
QStringList actionsOf(const BinaryXmlDocument &document, const BinaryXmlElement &component)
{
    QStringList actions;
    for (const BinaryXmlElement *filter : document.children(component, u"intent-filter")) {
        for (const BinaryXmlElement *action : document.children(*filter, u"action"))
            actions.append(nameOf(*action));
    }
    return actions;
}

} // namespace

QString AndroidManifest::qualifiedClassName(const QString &packageName, const QString &className)
{
    if (className.startsWith(QLatin1Char('.')))
        return packageName + className;
    if (!className.contains(QLatin1Char('.')))
        return packageName + QLatin1Char('.') + className;
    return className;
}

ApkResult<AndroidManifest> AndroidManifest::parse(QByteArrayView binaryXml)
{
    ApkResult<BinaryXmlDocument> parsed = BinaryXmlDocument::parse(binaryXml);
    if (!parsed)
        return parsed.error();
    const BinaryXmlDocument &document = parsed.value();
    const BinaryXmlElement &root = *document.root();
    if (root.name != QLatin1String("manifest"))
        return ApkError{ApkError::Reason::BadManifest, ApkMessages::badManifest};

    AndroidManifest manifest;
    if (const BinaryXmlAttribute *package = root.plainAttribute(u"package"))
        manifest.packageName = package->stringValue().value_or(QString());
    if (manifest.packageName.isEmpty())
        return ApkError{ApkError::Reason::BadManifest, ApkMessages::noPackage};
    if (const BinaryXmlAttribute *code = root.attribute(Attr::versionCode, u"versionCode"))
        manifest.versionCode = code->intValue().value_or(0);
    if (const BinaryXmlAttribute *name = root.attribute(Attr::versionName, u"versionName"))
        manifest.versionName = name->stringValue().value_or(QString());

    for (const BinaryXmlElement *usesSdk : document.children(root, u"uses-sdk")) {
        if (const BinaryXmlAttribute *min = usesSdk->attribute(Attr::minSdkVersion, u"minSdkVersion"))
            manifest.minSdk = int(min->intValue().value_or(manifest.minSdk));
        if (const BinaryXmlAttribute *target = usesSdk->attribute(Attr::targetSdkVersion, u"targetSdkVersion"))
            manifest.targetSdk = int(target->intValue().value_or(0));
    }

    for (const BinaryXmlElement *application : document.children(root, u"application")) {
        if (const BinaryXmlAttribute *flag = application->attribute(Attr::testOnly, u"testOnly"))
            manifest.testOnly = flag->boolValue().value_or(false);
        if (const BinaryXmlAttribute *flag = application->attribute(Attr::debuggable, u"debuggable"))
            manifest.debuggable = flag->boolValue().value_or(false);

        for (const BinaryXmlElement *receiver : document.children(*application, u"receiver")) {
            const BinaryXmlAttribute *permission = receiver->attribute(Attr::permission, u"permission");
            if (!permission || permission->stringValue() != bindDeviceAdmin)
                continue;
            bool hasMetaData = false;
            for (const BinaryXmlElement *metaData : document.children(*receiver, u"meta-data"))
                hasMetaData = hasMetaData || nameOf(*metaData) == deviceAdminMetaData;
            const QString name = nameOf(*receiver);
            if (hasMetaData && !name.isEmpty() && actionsOf(document, *receiver).contains(deviceAdminEnabled))
                manifest.adminReceivers.append(qualifiedClassName(manifest.packageName, name));
        }
        for (const BinaryXmlElement *activity : document.children(*application, u"activity")) {
            const QString name = nameOf(*activity);
            if (name.isEmpty())
                continue;
            const QStringList actions = actionsOf(document, *activity);
            if (actions.contains(getProvisioningMode))
                manifest.provisioningModeActivities.append(qualifiedClassName(manifest.packageName, name));
            if (actions.contains(adminPolicyCompliance))
                manifest.policyComplianceActivities.append(qualifiedClassName(manifest.packageName, name));
        }
    }
    return manifest;
}
