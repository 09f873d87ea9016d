#include "fuzztext.h"

#include "adb/listingparsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    for (const MdnsService &service : MdnsService::parse(text)) {
        // The address token began with a numeric character and had a port after its last colon.
        FUZZ_CHECK(!service.host.isEmpty());
        FUZZ_CHECK(!service.instance.isEmpty());
    }
    for (const ConnectedDevice &device : ConnectedDevice::parse(text)) {
        FUZZ_CHECK(!device.serial.isEmpty());
        // A network host is a non-empty part of the serial, and never of a device on USB.
        if (device.networkHost)
            FUZZ_CHECK(!device.networkHost->isEmpty() && device.serial.contains(*device.networkHost) && !device.usbPort);
    }
    FUZZ_CHECK(AdbText::withoutPairingPrompt(text).size() <= text.size());
    return 0;
}
