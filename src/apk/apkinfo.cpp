#include "apk/apkinfo.h"

const ApkSigner *ApkInfo::currentSigner() const
{
    const ApkSigner *current = nullptr;
    for (const ApkSigner &signer : signers) {
        if (!current || signer.scheme > current->scheme)
            current = &signer;
    }
    return current;
}
