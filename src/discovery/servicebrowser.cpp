#include "discovery/servicebrowser.h"

#ifdef TESSARY_HAVE_AVAHI
#include "discovery/avahiservicebrowser.h"
#endif

ServiceBrowser *ServiceBrowser::create(std::chrono::milliseconds limit, QObject *parent)
{
#ifdef TESSARY_HAVE_AVAHI
    return AvahiServiceBrowser::onSystemBus(limit, parent);
#else
    Q_UNUSED(limit);
    Q_UNUSED(parent);
    return nullptr;
#endif
}
