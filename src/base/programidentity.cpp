#include "base/programidentity.h"

#include "tessary_commit.h"

#include <QCoreApplication>

namespace ProgramIdentity {

void apply()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessary"));
    QCoreApplication::setApplicationName(QStringLiteral("TessarySetup"));
#ifdef TESSARY_COMMIT
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARY_VERSION " (" TESSARY_COMMIT ")"));
#else
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARY_VERSION));
#endif
}

} // namespace ProgramIdentity
