#include "apk/apkinfo.h"

const ApkSigner *ApkInfo::currentSigner() const
{
    // Within the newest scheme, the signer for the newest platforms: after a key rotation
    // apksigner keeps the old key for the SDK levels before rotation was supported.
    const ApkSigner *current = nullptr;
    for (const ApkSigner &signer : signers) {
        if (!current || signer.scheme > current->scheme
            || (signer.scheme == current->scheme && signer.maxSdk > current->maxSdk))
            current = &signer;
    }
    return current;
}
