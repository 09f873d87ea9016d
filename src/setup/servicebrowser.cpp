#include "setup/servicebrowser.h"

#ifdef TESSARY_HAVE_AVAHI
#include "setup/avahiservicebrowser.h"
#endif

ServiceBrowser *ServiceBrowser::create(QObject *parent)
{
#ifdef TESSARY_HAVE_AVAHI
    return new AvahiServiceBrowser(QDBusConnection::systemBus(), parent);
#else
    Q_UNUSED(parent);
    return nullptr;
#endif
}
