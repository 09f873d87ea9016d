<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Adb</name>
    <message>
        <source>Could not start adb: %1</source>
        <translation>Impossible de lancer adb : %1</translation>
    </message>
</context>
<context>
    <name>AdbProbe</name>
    <message>
        <source>%1 is not an adb: asked for its version, it answered &quot;%2&quot;.</source>
        <translation>%1 n&apos;est pas un adb : interrogé sur sa version, il a répondu « %2 ».</translation>
    </message>
    <message>
        <source>%1 is not an adb: it could not be run (%2).</source>
        <translation>%1 n&apos;est pas un adb : il n&apos;a pas pu être lancé (%2).</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>pairs over Wi-Fi</source>
        <translation>associe en Wi-Fi</translation>
    </message>
    <message>
        <source>USB only: cannot pair</source>
        <translation>USB uniquement : ne peut pas associer</translation>
    </message>
    <message>
        <source>finds screens itself</source>
        <translation>trouve les écrans lui-même</translation>
    </message>
    <message>
        <source>finds screens through Avahi</source>
        <translation>trouve les écrans via Avahi</translation>
    </message>
</context>
<context>
    <name>ApkChecks</name>
    <message>
        <source>Package</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Android</source>
        <translation>Android</translation>
    </message>
    <message>
        <source>%1 or newer (SDK %2), targets %3 (SDK %4)</source>
        <translation>%1 ou plus récent (SDK %2), cible %3 (SDK %4)</translation>
    </message>
    <message>
        <source>Device-admin receivers</source>
        <translation>Récepteurs d&apos;administration</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Provisioning activities</source>
        <translation>Activités de provisionnement</translation>
    </message>
    <message>
        <source>debuggable</source>
        <translation>débogable</translation>
    </message>
    <message>
        <source>test-only</source>
        <translation>test uniquement</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>release</source>
        <translation>publication</translation>
    </message>
    <message>
        <source>Signer</source>
        <translation>Signataire</translation>
    </message>
    <message>
        <source>rotated from %1</source>
        <translation>issue de la rotation de %1</translation>
    </message>
    <message>
        <source>Signer (%1)</source>
        <translation>Signataire (%1)</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>vérifiée</translation>
    </message>
    <message>
        <source>doesn&apos;t verify: %1</source>
        <translation>n&apos;est pas valide : %1</translation>
    </message>
    <message>
        <source>Device owner over adb</source>
        <translation>Propriétaire de l&apos;appareil par adb</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no: %1</source>
        <translation>non : %1</translation>
    </message>
    <message>
        <source>Android 7 to 11 only: %1</source>
        <translation>Android 7 à 11 seulement : %1</translation>
    </message>
    <message>
        <source>Device owner by QR code</source>
        <translation>Propriétaire de l&apos;appareil par code QR</translation>
    </message>
    <message>
        <source>Can&apos;t become device owner: %1</source>
        <translation>Ne peut pas devenir propriétaire de l&apos;appareil : %1</translation>
    </message>
    <message>
        <source>Can become device owner over adb and by QR code.</source>
        <translation>Peut devenir propriétaire de l&apos;appareil par adb et par code QR.</translation>
    </message>
    <message>
        <source>Can become device owner over adb; by QR code on Android 7 to 11 only.</source>
        <translation>Peut devenir propriétaire de l&apos;appareil par adb ; par code QR seulement sur Android 7 à 11.</translation>
    </message>
</context>
<context>
    <name>ApkDownload</name>
    <message>
        <source>The server&apos;s version answer is larger than %1 bytes: that is no version record.</source>
        <translation>La réponse de version du serveur dépasse %1 octets : ce n&apos;est pas une fiche de version.</translation>
    </message>
    <message>
        <source>The server&apos;s version answer names no APK file (no &quot;url&quot; or &quot;apkUrl&quot;).</source>
        <translation>La réponse de version du serveur n&apos;indique aucun fichier APK (ni « url » ni « apkUrl »).</translation>
    </message>
    <message>
        <source>The APK location &quot;%1&quot; is not a valid URL.</source>
        <translation>L&apos;emplacement de l&apos;APK « %1 » n&apos;est pas une URL valide.</translation>
    </message>
    <message>
        <source>Could not create the folder %1: %2</source>
        <translation>Impossible de créer le dossier %1 : %2</translation>
    </message>
    <message>
        <source>Could not write in %1: %2</source>
        <translation>Impossible d&apos;écrire dans %1 : %2</translation>
    </message>
    <message>
        <source>Could not save the download in %1: %2</source>
        <translation>Impossible d&apos;enregistrer le téléchargement dans %1 : %2</translation>
    </message>
    <message>
        <source>Server returned HTTP %1</source>
        <translation>Le serveur a répondu HTTP %1</translation>
    </message>
    <message>
        <source>The download broke off after %1 of %2 bytes.</source>
        <translation>Le téléchargement s&apos;est interrompu après %1 octets sur %2.</translation>
    </message>
    <message>
        <source>Could not move the download to %1: %2</source>
        <translation>Impossible de déplacer le téléchargement vers %1 : %2</translation>
    </message>
    <message>
        <source>The Halvex server address &quot;%1&quot; can&apos;t be used. %2</source>
        <translation>L&apos;adresse du serveur Halvex « %1 » ne peut pas être utilisée. %2</translation>
    </message>
</context>
<context>
    <name>ApkReader</name>
    <message>
        <source>Couldn&apos;t read the APK %1: %2</source>
        <translation>Impossible de lire l&apos;APK %1 : %2</translation>
    </message>
    <message>
        <source>it is not a ZIP archive</source>
        <translation>ce n&apos;est pas une archive ZIP</translation>
    </message>
    <message>
        <source>it is a ZIP64 archive, which an APK never is</source>
        <translation>c&apos;est une archive ZIP64, ce qu&apos;un APK n&apos;est jamais</translation>
    </message>
    <message>
        <source>its ZIP directory lies outside the file or is too large</source>
        <translation>son répertoire ZIP est hors du fichier ou trop grand</translation>
    </message>
    <message>
        <source>an entry of its ZIP directory is damaged, lies outside the file or overlaps another</source>
        <translation>une entrée de son répertoire ZIP est endommagée, hors du fichier ou en chevauche une autre</translation>
    </message>
    <message>
        <source>the local header of %1 disagrees with the ZIP directory</source>
        <translation>l&apos;en-tête local de %1 contredit le répertoire ZIP</translation>
    </message>
    <message>
        <source>%1 is encrypted or compressed in a way an APK never is</source>
        <translation>%1 est chiffré ou compressé d&apos;une façon qu&apos;un APK n&apos;utilise jamais</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t decompress to its recorded size and checksum</source>
        <translation>%1 ne se décompresse pas à la taille et à la somme de contrôle enregistrées</translation>
    </message>
    <message>
        <source>%1 would decompress to more than %2 MiB</source>
        <translation>%1 se décompresserait en plus de %2 Mio</translation>
    </message>
    <message>
        <source>it has no AndroidManifest.xml</source>
        <translation>il ne contient pas d&apos;AndroidManifest.xml</translation>
    </message>
    <message>
        <source>its AndroidManifest.xml is damaged or not binary XML</source>
        <translation>son AndroidManifest.xml est endommagé ou n&apos;est pas du XML binaire</translation>
    </message>
    <message>
        <source>its AndroidManifest.xml names no package</source>
        <translation>son AndroidManifest.xml ne nomme aucun paquet</translation>
    </message>
    <message>
        <source>its APK Signing Block is damaged</source>
        <translation>son bloc de signature APK est endommagé</translation>
    </message>
    <message>
        <source>The APK is not signed.</source>
        <translation>L&apos;APK n&apos;est pas signé.</translation>
    </message>
    <message>
        <source>The APK was changed after it was signed: its contents don&apos;t match the signed digest.</source>
        <translation>L&apos;APK a été modifié après sa signature : son contenu ne correspond pas à l&apos;empreinte signée.</translation>
    </message>
    <message>
        <source>The %1 signature of signer %2 doesn&apos;t verify.</source>
        <translation>La signature %1 du signataire %2 n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The %1 signer %2 has a public key that doesn&apos;t match its certificate.</source>
        <translation>La clé publique du signataire %1 n° %2 ne correspond pas à son certificat.</translation>
    </message>
    <message>
        <source>The %1 signer %2 uses no signature algorithm that can be checked here.</source>
        <translation>Le signataire %1 n° %2 n&apos;utilise aucun algorithme de signature vérifiable ici.</translation>
    </message>
    <message>
        <source>The %1 signer %2 has no readable certificate.</source>
        <translation>Le signataire %1 n° %2 n&apos;a pas de certificat lisible.</translation>
    </message>
    <message>
        <source>The %1 signer %2 states an SDK range that its signed data doesn&apos;t.</source>
        <translation>Le signataire %1 n° %2 indique une plage de SDK absente de ses données signées.</translation>
    </message>
    <message>
        <source>The %1 signer %2 carries a key rotation record that doesn&apos;t verify.</source>
        <translation>Le signataire %1 n° %2 porte une preuve de rotation de clé qui n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t match its digest in the JAR signature.</source>
        <translation>%1 ne correspond pas à son empreinte dans la signature JAR.</translation>
    </message>
    <message>
        <source>%1 is not covered by the JAR signature.</source>
        <translation>%1 n&apos;est pas couvert par la signature JAR.</translation>
    </message>
</context>
<context>
    <name>ApkSources</name>
    <message>
        <source>Latest published</source>
        <translation>Dernière version publiée</translation>
    </message>
    <message>
        <source>Local APK file</source>
        <translation>Fichier APK local</translation>
    </message>
</context>
<context>
    <name>AppSourceBox</name>
    <message>
        <source>The APK file chosen last time (%1) is no longer there, so the latest published app will be installed.</source>
        <translation>Le fichier APK choisi la dernière fois (%1) n&apos;existe plus : la dernière application publiée sera donc installée.</translation>
    </message>
    <message>
        <source>App to install</source>
        <translation>Application à installer</translation>
    </message>
    <message>
        <source>Halvex:</source>
        <translation>Halvex :</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Choose APK file</source>
        <translation>Choisir le fichier APK</translation>
    </message>
    <message>
        <source>Choose the Tessary APK to install</source>
        <translation>Choisir l&apos;APK Tessary à installer</translation>
    </message>
    <message>
        <source>APK files (*.apk *.APK)</source>
        <translation>Fichiers APK (*.apk *.APK)</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>Aucun fichier choisi</translation>
    </message>
    <message>
        <source>Chosen APK</source>
        <translation>APK choisi</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>APK details</source>
        <translation>Détails de l&apos;APK</translation>
    </message>
    <message>
        <source>Reading the APK…</source>
        <translation>Lecture de l&apos;APK…</translation>
    </message>
</context>
<context>
    <name>AvahiServiceBrowser</name>
    <message>
        <source>The desktop&apos;s network browser (the system bus, for Avahi) did not answer, so screens on the network are found through adb only.</source>
        <translation>Le navigateur réseau du bureau (le bus système, pour Avahi) n&apos;a pas répondu : les écrans du réseau ne sont trouvés que par adb.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>adb could not list the screens: </source>
        <translation>adb n&apos;a pas pu lister les écrans : </translation>
    </message>
    <message>
        <source>No screens found yet.</source>
        <translation>Aucun écran trouvé pour le moment.</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>LABEL</source>
        <translation>NOM</translation>
    </message>
    <message>
        <source>STATUS</source>
        <translation>ÉTAT</translation>
    </message>
    <message>
        <source>PAIRING</source>
        <translation>ASSOCIATION</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>CONNEXION</translation>
    </message>
    <message>
        <source>No runs recorded yet.</source>
        <translation>Aucune exécution enregistrée pour le moment.</translation>
    </message>
    <message>
        <source>FINISHED</source>
        <translation>TERMINÉ</translation>
    </message>
    <message>
        <source>SCREEN</source>
        <translation>ÉCRAN</translation>
    </message>
    <message>
        <source>SERIAL</source>
        <translation>NUMÉRO DE SÉRIE</translation>
    </message>
    <message>
        <source>APK</source>
        <translation>APK</translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation>RÉSULTAT</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>failed: </source>
        <translation>échec : </translation>
    </message>
    <message>
        <source>pending</source>
        <translation>en attente</translation>
    </message>
    <message>
        <source>running</source>
        <translation>en cours</translation>
    </message>
    <message>
        <source>done</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>avertissement</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échec</translation>
    </message>
    <message>
        <source>no such APK file: %1</source>
        <translation>fichier APK introuvable : %1</translation>
    </message>
    <message>
        <source>not a readable file: %1</source>
        <translation>fichier illisible : %1</translation>
    </message>
    <message>
        <source>not an .apk file: %1</source>
        <translation>pas un fichier .apk : %1</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to 64</source>
        <translation>--jobs attend un nombre entier de 1 à 64</translation>
    </message>
    <message>
        <source>a pairing code is the 6 digits shown on the screen</source>
        <translation>le code d&apos;association se compose des 6 chiffres affichés sur l&apos;écran</translation>
    </message>
    <message>
        <source>give SCREEN-IDs, --all, or --pair-address and/or --connect-address</source>
        <translation>indiquez des SCREEN-ID, --all, ou --pair-address et/ou --connect-address</translation>
    </message>
    <message>
        <source>--all sets up attached screens, which need no --code</source>
        <translation>--all configure les écrans branchés, qui n&apos;ont pas besoin de --code</translation>
    </message>
    <message>
        <source>with several screens, give each its code as SCREEN-ID=CODE</source>
        <translation>avec plusieurs écrans, donnez à chacun son code sous la forme SCREEN-ID=CODE</translation>
    </message>
    <message>
        <source>screen %1: %2</source>
        <translation>écran %1 : %2</translation>
    </message>
    <message>
        <source>empty SCREEN-ID in %1</source>
        <translation>SCREEN-ID vide dans %1</translation>
    </message>
    <message>
        <source>screen %1 is named twice</source>
        <translation>l&apos;écran %1 est indiqué deux fois</translation>
    </message>
    <message>
        <source>no screen is attached by USB or connected over Wi-Fi</source>
        <translation>aucun écran n&apos;est branché en USB ni connecté en Wi-Fi</translation>
    </message>
    <message>
        <source>unknown screen: %1 (see tessary-setup list)</source>
        <translation>écran inconnu : %1 (voir tessary-setup list)</translation>
    </message>
    <message>
        <source>screen %1 is waiting to pair: give its 6-digit code as %1=CODE or with --code</source>
        <translation>l&apos;écran %1 attend l&apos;association : donnez son code à 6 chiffres sous la forme %1=CODE ou avec --code</translation>
    </message>
    <message>
        <source>pair-qr takes no SCREEN-ID</source>
        <translation>pair-qr ne prend pas de SCREEN-ID</translation>
    </message>
    <message>
        <source>--timeout needs a whole number of seconds from 1 to 86400</source>
        <translation>--timeout attend un nombre entier de secondes de 1 à 86400</translation>
    </message>
    <message>
        <source>On the screen: Settings → Developer options → Wireless debugging → Pair device with QR code, then scan this code.</source>
        <translation>Sur l&apos;écran : Paramètres → Options pour les développeurs → Débogage sans fil → Associer l&apos;appareil avec un code QR, puis scannez ce code.</translation>
    </message>
    <message>
        <source>Interrupted before a screen scanned the code.</source>
        <translation>Interrompu avant qu&apos;un écran ait scanné le code.</translation>
    </message>
    <message>
        <source>No screen scanned the code within %1 s.</source>
        <translation>Aucun écran n&apos;a scanné le code en %1 s.</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the report: </source>
        <translation>Impossible d&apos;écrire le rapport : </translation>
    </message>
    <message>
        <source>Print JSON on standard output instead of text.</source>
        <translation>Afficher du JSON sur la sortie standard au lieu du texte.</translation>
    </message>
    <message>
        <source>history: print RFC 4180 CSV with a header row.</source>
        <translation>history : afficher du CSV RFC 4180 avec une ligne d&apos;en-tête.</translation>
    </message>
    <message>
        <source>The pairing code shown on the screen.</source>
        <translation>Le code d&apos;association affiché sur l&apos;écran.</translation>
    </message>
    <message>
        <source>The screen&apos;s pairing IP and port.</source>
        <translation>L&apos;adresse IP et le port d&apos;association de l&apos;écran.</translation>
    </message>
    <message>
        <source>The IP and port under Wireless debugging.</source>
        <translation>L&apos;adresse IP et le port indiqués sous « Débogage sans fil ».</translation>
    </message>
    <message>
        <source>setup: every screen attached by USB or connected over Wi-Fi.</source>
        <translation>setup : chaque écran branché en USB ou connecté en Wi-Fi.</translation>
    </message>
    <message>
        <source>setup: screens set up at the same time (default: the preference, 4).</source>
        <translation>setup : écrans configurés en même temps (par défaut : la préférence, 4).</translation>
    </message>
    <message>
        <source>Install this APK file instead of the published build.</source>
        <translation>Installer ce fichier APK au lieu de la version publiée.</translation>
    </message>
    <message>
        <source>Halvex server for this run only (not stored).</source>
        <translation>Serveur Halvex pour cette exécution seulement (non enregistré).</translation>
    </message>
    <message>
        <source>pair-qr: seconds to wait for a scan (default 180).</source>
        <translation>pair-qr : secondes d&apos;attente d&apos;un scan (180 par défaut).</translation>
    </message>
    <message>
        <source>Screen ids that begin with &apos;-&apos; go after &apos;--&apos;: tessary-setup setup -- ID</source>
        <translation>Les ID d&apos;écran qui commencent par &apos;-&apos; se placent après &apos;--&apos; : tessary-setup setup -- ID</translation>
    </message>
    <message>
        <source>options go after the command, as in: tessary-setup setup %1</source>
        <translation>les options se placent après la commande, par exemple : tessary-setup setup %1</translation>
    </message>
    <message>
        <source>%1 does not take --%2</source>
        <translation>%1 ne prend pas --%2</translation>
    </message>
    <message>
        <source>history takes no arguments</source>
        <translation>history ne prend pas d&apos;arguments</translation>
    </message>
    <message>
        <source>give --json or --csv, not both</source>
        <translation>indiquez --json ou --csv, pas les deux</translation>
    </message>
    <message>
        <source>list takes no arguments</source>
        <translation>list ne prend pas d&apos;arguments</translation>
    </message>
    <message>
        <source>interrupted while looking for screens</source>
        <translation>interrompu pendant la recherche des écrans</translation>
    </message>
    <message>
        <source>interrupted before the set-up began</source>
        <translation>interrompu avant le début de la configuration</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>the new key is %1; to trust it: tessary-setup setup --accept-signer %2 ...</source>
        <translation>la nouvelle clé est %1 ; pour lui faire confiance : tessary-setup setup --accept-signer %2 ...</translation>
    </message>
    <message>
        <source>%1 is already trusted for %2</source>
        <translation>%1 est déjà de confiance pour %2</translation>
    </message>
    <message>
        <source>trusting %1 for %2 from now on, in place of %3</source>
        <translation>%1 est désormais de confiance pour %2, à la place de %3</translation>
    </message>
    <message>
        <source>trusting %1 for %2 from now on</source>
        <translation>%1 est désormais de confiance pour %2</translation>
    </message>
    <message>
        <source>--accept-signer needs the new key&apos;s whole SHA-256: 64 hex digits, with or without colons</source>
        <translation>--accept-signer demande le SHA-256 complet de la nouvelle clé : 64 chiffres hexadécimaux, avec ou sans deux-points</translation>
    </message>
    <message>
        <source>--accept-signer is for the published build; a local --apk is not held to a signer</source>
        <translation>--accept-signer concerne la version publiée ; un --apk local n&apos;est lié à aucun signataire</translation>
    </message>
    <message>
        <source>Trust the key with this SHA-256 (64 hex digits, colons allowed) for the server&apos;s published builds from now on (stored).</source>
        <translation>Faire désormais confiance à la clé de ce SHA-256 (64 chiffres hexadécimaux, deux-points permis) pour les versions publiées du serveur (enregistré).</translation>
    </message>
    <message>
        <source>inspect takes one APK file</source>
        <translation>inspect prend un seul fichier APK</translation>
    </message>
    <message>
        <source>Enrollment QR code</source>
        <translation>Code QR d&apos;enrôlement</translation>
    </message>
    <message>
        <source>made, without Wi-Fi</source>
        <translation>créé, sans Wi-Fi</translation>
    </message>
    <message>
        <source>made for Wi-Fi %1</source>
        <translation>créé pour le Wi-Fi %1</translation>
    </message>
    <message>
        <source>Turns Android screens into Tessary kiosks. Without a command, opens the window.

Commands:
  list [--json]                     find screens over USB and Wi-Fi and print them
  setup SCREEN-ID[=CODE] ...        set up listed screens, --jobs at a time (CODE: the
                                    6-digit pairing code of a screen waiting to pair)
  setup --all                       set up every screen attached by USB or connected
  setup --pair-address HOST:PORT [--code CODE] [--connect-address HOST:PORT]
                                    set up a screen by its addresses
  pair-qr [--timeout SECONDS]       show a QR code to scan on the screen, then set it up
  history [--json | --csv]          the runs recorded on this computer
  inspect FILE.apk [--json]         what an APK is, who signed it, and whether it can
                                    become device owner (exit 0 yes, 1 no)
%1
setup, pair-qr and enroll-qr use the Halvex server&apos;s published build unless --apk is given.
A published build signed by another key than the one trusted for its server is refused
before install; --accept-signer DIGEST trusts that key for the server from then on.
A screen id that begins with &apos;-&apos; goes after &apos;--&apos;: tessary-setup setup -- ID
Ctrl-C (SIGINT), SIGTERM, SIGHUP, SIGQUIT or SIGUSR1 cancels every run and still prints
the reports.
Exit status: 0 every run succeeded, 1 a run or listing failed or the report could not be
written, 2 usage error or unknown screen, 130 interrupted.</source>
        <translation>Transforme des écrans Android en bornes Tessary. Sans commande, ouvre la fenêtre.

Commandes :
  list [--json]                     trouver les écrans en USB et en Wi-Fi et les afficher
  setup SCREEN-ID[=CODE] ...        configurer les écrans indiqués, --jobs à la fois (CODE :
                                    code d&apos;association à 6 chiffres d&apos;un écran en attente)
  setup --all                       configurer chaque écran branché en USB ou connecté
  setup --pair-address HOST:PORT [--code CODE] [--connect-address HOST:PORT]
                                    configurer un écran d&apos;après ses adresses
  pair-qr [--timeout SECONDS]       afficher un code QR à scanner sur l&apos;écran, puis le
                                    configurer
  history [--json | --csv]          les exécutions enregistrées sur cet ordinateur
  inspect FILE.apk [--json]         ce qu&apos;est un APK, qui l&apos;a signé et s&apos;il peut devenir
                                    propriétaire de l&apos;appareil (sortie 0 oui, 1 non)
%1
setup, pair-qr et enroll-qr utilisent la version publiée par le serveur Halvex, sauf avec --apk.
Une version publiée signée par une autre clé que celle de confiance pour son serveur est
refusée avant l&apos;installation ; --accept-signer DIGEST fait désormais confiance à cette clé
pour le serveur.
Un ID d&apos;écran qui commence par &apos;-&apos; se place après &apos;--&apos; : tessary-setup setup -- ID
Ctrl-C (SIGINT), SIGTERM, SIGHUP, SIGQUIT ou SIGUSR1 annule toutes les exécutions et
affiche quand même les rapports.
Code de sortie : 0 toutes les exécutions ont réussi, 1 une exécution ou la recherche a
échoué ou le rapport n&apos;a pas pu être écrit, 2 erreur d&apos;utilisation ou écran inconnu,
130 interrompu.</translation>
    </message>
    <message>
        <source>list, setup, pair-qr, enroll-qr, history or inspect</source>
        <translation>list, setup, pair-qr, enroll-qr, history ou inspect</translation>
    </message>
    <message>
        <source>missing command (list, setup, pair-qr, enroll-qr, history or inspect); see --help</source>
        <translation>commande manquante (list, setup, pair-qr, enroll-qr, history ou inspect) ; voir --help</translation>
    </message>
    <message>
        <source>unknown command: %1 (list, setup, pair-qr, enroll-qr, history or inspect)</source>
        <translation>commande inconnue : %1 (list, setup, pair-qr, enroll-qr, history ou inspect)</translation>
    </message>
</context>
<context>
    <name>Discovery</name>
    <message>
        <source>adb exited with status %1</source>
        <translation>adb s&apos;est terminé avec le code %1</translation>
    </message>
    <message>
        <source>adb did not answer within %1 s</source>
        <translation>adb n&apos;a pas répondu en %1 s</translation>
    </message>
    <message>
        <source>adb could not list the screens: %1. The list shows what it last saw.</source>
        <translation>adb n&apos;a pas pu lister les écrans : %1. La liste montre ce qu&apos;il a vu en dernier.</translation>
    </message>
</context>
<context>
    <name>EnrollQrCommand</name>
    <message>
        <source>Wi-Fi password for %1: </source>
        <translation>Mot de passe Wi-Fi de %1 : </translation>
    </message>
    <message>
        <source>--%1 needs --wifi</source>
        <translation>--%1 demande --wifi</translation>
    </message>
    <message>
        <source>--wifi needs the network&apos;s name</source>
        <translation>--wifi demande le nom du réseau</translation>
    </message>
    <message>
        <source>--wifi-security is one of WPA, WEP, NONE or EAP</source>
        <translation>--wifi-security vaut WPA, WEP, NONE ou EAP</translation>
    </message>
    <message>
        <source>the password of Wi-Fi %1 goes on standard input (%2)</source>
        <translation>le mot de passe du Wi-Fi %1 se donne sur l&apos;entrée standard (%2)</translation>
    </message>
    <message>
        <source>enroll-qr: where screens download the --apk file from (http or https).</source>
        <translation>enroll-qr : d&apos;où les écrans téléchargent le fichier --apk (http ou https).</translation>
    </message>
    <message>
        <source>enroll-qr: the Wi-Fi screens join to download the app (password on stdin).</source>
        <translation>enroll-qr : le Wi-Fi que les écrans rejoignent pour télécharger l&apos;app (mot de passe sur stdin).</translation>
    </message>
    <message>
        <source>enroll-qr: WPA (default), WEP, NONE or EAP.</source>
        <translation>enroll-qr : WPA (par défaut), WEP, NONE ou EAP.</translation>
    </message>
    <message>
        <source>enroll-qr: the Wi-Fi doesn&apos;t announce its name.</source>
        <translation>enroll-qr : le Wi-Fi n&apos;annonce pas son nom.</translation>
    </message>
    <message>
        <source>enroll-qr: the screens&apos; language, such as de_DE (default: this computer&apos;s).</source>
        <translation>enroll-qr : la langue des écrans, par exemple fr_FR (par défaut : celle de cet ordinateur).</translation>
    </message>
    <message>
        <source>enroll-qr: the screens&apos; time zone, such as Europe/Berlin (default: this computer&apos;s).</source>
        <translation>enroll-qr : le fuseau horaire des écrans, par exemple Europe/Paris (par défaut : celui de cet ordinateur).</translation>
    </message>
    <message>
        <source>enroll-qr: a JSON object handed to the app as its admin extras.</source>
        <translation>enroll-qr : un objet JSON remis à l&apos;app comme extras d&apos;administration.</translation>
    </message>
    <message>
        <source>enroll-qr: ask the screens not to encrypt their storage.</source>
        <translation>enroll-qr : demander aux écrans de ne pas chiffrer leur stockage.</translation>
    </message>
    <message>
        <source>enroll-qr: keep the screens&apos; system apps enabled.</source>
        <translation>enroll-qr : garder les apps système des écrans activées.</translation>
    </message>
    <message>
        <source>enroll-qr: also save the code as a PNG only you can read.</source>
        <translation>enroll-qr : enregistrer aussi le code en PNG lisible par vous seul.</translation>
    </message>
    <message>
        <source>  enroll-qr [--apk FILE --apk-url URL | --server URL] [--wifi SSID] ...
                                    show the QR code that enrolls factory-fresh screens
                                    without adb (Wi-Fi password on standard input)
</source>
        <translation>  enroll-qr [--apk FILE --apk-url URL | --server URL] [--wifi SSID] ...
                                    afficher le code QR qui enrôle des écrans neufs sans adb
                                    (mot de passe Wi-Fi sur l&apos;entrée standard)
</translation>
    </message>
    <message>
        <source>enroll-qr takes no arguments</source>
        <translation>enroll-qr ne prend pas d&apos;argument</translation>
    </message>
    <message>
        <source>--apk and --apk-url go together: the file to read and where screens download it</source>
        <translation>--apk et --apk-url vont ensemble : le fichier à lire et l&apos;adresse d&apos;où les écrans le téléchargent</translation>
    </message>
    <message>
        <source>give --apk with --apk-url, or --server, not both</source>
        <translation>donnez --apk avec --apk-url, ou --server, pas les deux</translation>
    </message>
    <message>
        <source>no such APK file: %1</source>
        <translation>fichier APK introuvable : %1</translation>
    </message>
    <message>
        <source>not a readable file: %1</source>
        <translation>fichier illisible : %1</translation>
    </message>
    <message>
        <source>Getting the published app from %1…</source>
        <translation>Récupération de l&apos;app publiée sur %1…</translation>
    </message>
    <message>
        <source>interrupted before the QR code was made</source>
        <translation>interrompu avant la création du code QR</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Attention : </translation>
    </message>
    <message>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>On each factory-fresh screen: tap the welcome screen six times, scan this code, and wait while it joins the Wi-Fi, downloads Tessary and makes it device owner; it then shows the kiosk.</source>
        <translation>Sur chaque écran neuf : touchez six fois l&apos;écran d&apos;accueil, scannez ce code et attendez qu&apos;il rejoigne le Wi-Fi, télécharge Tessary et en fasse le propriétaire de l&apos;appareil ; il affiche ensuite la borne.</translation>
    </message>
    <message>
        <source>App: %1 %2, signer %3</source>
        <translation>App : %1 %2, signataire %3</translation>
    </message>
    <message>
        <source>The code holds (Wi-Fi password masked):</source>
        <translation>Le code contient (mot de passe Wi-Fi masqué) :</translation>
    </message>
</context>
<context>
    <name>Enrollment</name>
    <message>
        <source>The APK declares no device admin receiver (a receiver with BIND_DEVICE_ADMIN, device_admin meta-data and DEVICE_ADMIN_ENABLED), so Android can&apos;t make it device owner.</source>
        <translation>L&apos;APK ne déclare aucun récepteur d&apos;administration de l&apos;appareil (un récepteur avec BIND_DEVICE_ADMIN, les métadonnées device_admin et DEVICE_ADMIN_ENABLED) : Android ne peut pas en faire le propriétaire de l&apos;appareil.</translation>
    </message>
    <message>
        <source>The APK has no signer, so there is no checksum for the QR code.</source>
        <translation>L&apos;APK n&apos;a pas de signataire : le code QR n&apos;a donc pas de somme de contrôle.</translation>
    </message>
    <message>
        <source>The APK&apos;s signature doesn&apos;t verify, and Android would refuse it: %1</source>
        <translation>La signature de l&apos;APK ne se vérifie pas, et Android la refuserait : %1</translation>
    </message>
    <message>
        <source>The APK address &quot;%1&quot; is not an absolute http or https address with a host, which is all screens can download from.</source>
        <translation>L&apos;adresse de l&apos;APK « %1 » n&apos;est pas une adresse http ou https absolue avec un hôte, seules adresses d&apos;où les écrans peuvent télécharger.</translation>
    </message>
    <message>
        <source>The APK address holds a user name or password, which would be printed in the QR code for anyone to read. Give an address that screens can download from without signing in.</source>
        <translation>L&apos;adresse de l&apos;APK contient un nom d&apos;utilisateur ou un mot de passe, qui serait lisible par tous dans le code QR. Donnez une adresse d&apos;où les écrans peuvent télécharger sans se connecter.</translation>
    </message>
    <message>
        <source>The APK has no activity for GET_PROVISIONING_MODE or ADMIN_POLICY_COMPLIANCE: screens with Android 12 or newer refuse it with &quot;Can&apos;t set up device&quot;. Older screens still take it.</source>
        <translation>L&apos;APK n&apos;a pas d&apos;activité pour GET_PROVISIONING_MODE ou ADMIN_POLICY_COMPLIANCE : les écrans sous Android 12 ou plus récent la refusent avec « Impossible de configurer l&apos;appareil » (« Can&apos;t set up device »). Les écrans plus anciens l&apos;acceptent encore.</translation>
    </message>
    <message>
        <source>The APK address is http: anyone on the network could swap the download (Android still refuses a file that doesn&apos;t match the signer checksum). https is recommended.</source>
        <translation>L&apos;adresse de l&apos;APK est en http : n&apos;importe qui sur le réseau pourrait remplacer le téléchargement (Android refuse quand même un fichier qui ne correspond pas à la somme de contrôle du signataire). https est recommandé.</translation>
    </message>
    <message>
        <source>The APK&apos;s admin receiver %1 is not Tessary&apos;s (%2): the screens get that app as device owner.</source>
        <translation>Le récepteur d&apos;administration %1 de l&apos;APK n&apos;est pas celui de Tessary (%2) : les écrans auront cette app comme propriétaire de l&apos;appareil.</translation>
    </message>
    <message>
        <source>The APK is marked test-only: Android&apos;s setup wizard may refuse to install it.</source>
        <translation>L&apos;APK est marquée « test uniquement » : l&apos;assistant de configuration d&apos;Android risque de refuser de l&apos;installer.</translation>
    </message>
    <message>
        <source>EAP networks also need a method and an identity, which this QR code doesn&apos;t carry: screens may fail to join. A WPA network or an open one for the first start is safer.</source>
        <translation>Les réseaux EAP demandent aussi une méthode et une identité, que ce code QR ne contient pas : les écrans risquent de ne pas s&apos;y connecter. Un réseau WPA ou ouvert pour le premier démarrage est plus sûr.</translation>
    </message>
    <message>
        <source>a locale is a language and country code such as en_US or de_DE</source>
        <translation>une langue est un code de langue et de pays comme en_US ou fr_FR</translation>
    </message>
    <message>
        <source>a time zone is an IANA name such as Europe/Berlin or America/New_York</source>
        <translation>un fuseau horaire est un nom IANA comme Europe/Paris ou America/New_York</translation>
    </message>
    <message>
        <source>a Wi-Fi password needs a Wi-Fi name</source>
        <translation>un mot de passe Wi-Fi demande un nom de Wi-Fi</translation>
    </message>
    <message>
        <source>an open Wi-Fi network has no password</source>
        <translation>un réseau Wi-Fi ouvert n&apos;a pas de mot de passe</translation>
    </message>
    <message>
        <source>a WPA password has 8 to 63 characters</source>
        <translation>un mot de passe WPA compte de 8 à 63 caractères</translation>
    </message>
    <message>
        <source>this Wi-Fi security needs a password</source>
        <translation>cette sécurité Wi-Fi demande un mot de passe</translation>
    </message>
    <message>
        <source>the admin extras must be one JSON object: %1</source>
        <translation>les extras d&apos;administration doivent être un seul objet JSON : %1</translation>
    </message>
    <message>
        <source>the admin extras must be one JSON object</source>
        <translation>les extras d&apos;administration doivent être un seul objet JSON</translation>
    </message>
    <message>
        <source>The QR code&apos;s contents are too large for a QR code. Shorten the admin extras.</source>
        <translation>Le contenu est trop grand pour un code QR. Raccourcissez les extras d&apos;administration.</translation>
    </message>
</context>
<context>
    <name>EnrollmentApk</name>
    <message>
        <source>The screens download the APK without the Halvex server&apos;s user name and password: the download address must be open to them.</source>
        <translation>Les écrans téléchargent l&apos;APK sans le nom d&apos;utilisateur ni le mot de passe du serveur Halvex : l&apos;adresse de téléchargement doit leur être ouverte.</translation>
    </message>
    <message>
        <source>The Halvex server published no SHA-256 for this APK, so nothing proves it is the build the server meant. The QR code names the signer of the file downloaded now.</source>
        <translation>Le serveur Halvex n&apos;a publié aucun SHA-256 pour cette APK : rien ne prouve que c&apos;est la version voulue. Le code QR nomme le signataire du fichier téléchargé maintenant.</translation>
    </message>
</context>
<context>
    <name>EnrollmentDialog</name>
    <message>
        <source>Enroll new screens with a QR code</source>
        <translation>Enrôler de nouveaux écrans avec un code QR</translation>
    </message>
    <message>
        <source>On each screen:
1. Factory reset it (or take it new out of the box).
2. On the first welcome screen, tap the same spot six times: a QR reader opens (on Android 8 and older it first asks for Wi-Fi to download one).
3. Scan this code.
4. Wait: it joins the Wi-Fi, downloads Tessary, makes it device owner and then shows the kiosk.</source>
        <translation>Sur chaque écran :
1. Rétablissez la configuration d&apos;usine (ou sortez-le neuf de sa boîte).
2. Sur le premier écran d&apos;accueil, touchez six fois le même endroit : un lecteur QR s&apos;ouvre (sous Android 8 et plus ancien, il demande d&apos;abord un Wi-Fi pour en télécharger un).
3. Scannez ce code.
4. Attendez : l&apos;écran rejoint le Wi-Fi, télécharge Tessary, en fait le propriétaire de l&apos;appareil, puis affiche la borne.</translation>
    </message>
    <message>
        <source>Download address:</source>
        <translation>Adresse de téléchargement :</translation>
    </message>
    <message>
        <source>Hidden network</source>
        <translation>Réseau masqué</translation>
    </message>
    <message>
        <source>Remember the password in the desktop&apos;s secret store</source>
        <translation>Retenir le mot de passe dans le trousseau du bureau</translation>
    </message>
    <message>
        <source>Leave the screens&apos; system apps enabled</source>
        <translation>Laisser les apps système des écrans activées</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>Save as PNG…</source>
        <translation>Enregistrer en PNG…</translation>
    </message>
    <message>
        <source>Address the screens download the APK from</source>
        <translation>Adresse d&apos;où les écrans téléchargent l&apos;APK</translation>
    </message>
    <message>
        <source>Wi-Fi name</source>
        <translation>Nom du Wi-Fi</translation>
    </message>
    <message>
        <source>none: the screen joins a network itself</source>
        <translation>aucun : l&apos;écran rejoint un réseau lui-même</translation>
    </message>
    <message>
        <source>Wi-Fi name:</source>
        <translation>Nom du Wi-Fi :</translation>
    </message>
    <message>
        <source>WPA/WPA2/WPA3 Personal</source>
        <translation>WPA/WPA2/WPA3 Personnel</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>Open (no password)</source>
        <translation>Ouvert (sans mot de passe)</translation>
    </message>
    <message>
        <source>EAP (Enterprise)</source>
        <translation>EAP (Entreprise)</translation>
    </message>
    <message>
        <source>Wi-Fi security</source>
        <translation>Sécurité du Wi-Fi</translation>
    </message>
    <message>
        <source>Security:</source>
        <translation>Sécurité :</translation>
    </message>
    <message>
        <source>Wi-Fi password</source>
        <translation>Mot de passe Wi-Fi</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Language of the screens</source>
        <translation>Langue des écrans</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Time zone of the screens</source>
        <translation>Fuseau horaire des écrans</translation>
    </message>
    <message>
        <source>Time zone:</source>
        <translation>Fuseau horaire :</translation>
    </message>
    <message>
        <source>What the code holds (password masked)</source>
        <translation>Ce que contient le code (mot de passe masqué)</translation>
    </message>
    <message>
        <source>What the code holds</source>
        <translation>Ce que contient le code</translation>
    </message>
    <message>
        <source>Enrollment QR code</source>
        <translation>Code QR d&apos;enrôlement</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>App: the local APK %1, which the screens download from the address below.</source>
        <translation>App : l&apos;APK locale %1, que les écrans téléchargent depuis l&apos;adresse ci-dessous.</translation>
    </message>
    <message>
        <source>App: the build %1 publishes, downloaded and checked now.</source>
        <translation>App : la version publiée par %1, téléchargée et vérifiée maintenant.</translation>
    </message>
    <message>
        <source>Reading the APK…</source>
        <translation>Lecture de l&apos;APK…</translation>
    </message>
    <message>
        <source>Wi-Fi: %1</source>
        <translation>Wi-Fi : %1</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Langue : %1</translation>
    </message>
    <message>
        <source>Time zone: %1</source>
        <translation>Fuseau horaire : %1</translation>
    </message>
    <message>
        <source>Type the address the screens download the APK from.</source>
        <translation>Saisissez l&apos;adresse d&apos;où les écrans téléchargent l&apos;APK.</translation>
    </message>
    <message>
        <source>%1 %2, signer %3</source>
        <translation>%1 %2, signataire %3</translation>
    </message>
    <message>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>Saved to %1, readable by you only: it holds the Wi-Fi password.</source>
        <translation>Enregistré dans %1, lisible par vous seul : il contient le mot de passe Wi-Fi.</translation>
    </message>
    <message>
        <source>Save the enrollment QR code</source>
        <translation>Enregistrer le code QR d&apos;enrôlement</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>Images PNG (*.png)</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Could not create the folder of %1: %2</source>
        <translation>Impossible de créer le dossier de %1 : %2</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>HistorySheet</name>
    <message>
        <source>Set up</source>
        <translation>Configuré</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t save %1: %2. Choose another folder.</source>
        <translation>Impossible d&apos;enregistrer %1 : %2. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Enregistré dans %1</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Exporter en CSV…</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Filter by screen, serial number, model, result…</source>
        <translation>Filtrer par écran, numéro de série, modèle, résultat…</translation>
    </message>
    <message>
        <source>Filter history</source>
        <translation>Filtrer l&apos;historique</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Exécutions</translation>
    </message>
    <message>
        <source>Log of the selected run</source>
        <translation>Journal de l&apos;exécution sélectionnée</translation>
    </message>
    <message>
        <source>Save the rows shown as a CSV file</source>
        <translation>Enregistrer les lignes affichées dans un fichier CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Export history</source>
        <translation>Exporter l&apos;historique</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>No screen has been set up on this computer yet.</source>
        <translation>Aucun écran n&apos;a encore été configuré sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Android</source>
        <translation>Android</translation>
    </message>
    <message>
        <source>APK version</source>
        <translation>Version de l&apos;APK</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line of %1 was skipped.</source>
        <translation>
            <numerusform>%n ligne endommagée de %1 a été ignorée.</numerusform>
            <numerusform>%n lignes endommagées de %1 ont été ignorées.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged lines of %1 were skipped.</source>
        <translation>
            <numerusform>%n ligne endommagée de %1 a été ignorée.</numerusform>
            <numerusform>%n lignes endommagées de %1 ont été ignorées.</numerusform>
        </translation>
    </message>
    <message>
        <source>QR code made, without Wi-Fi</source>
        <translation>Code QR créé, sans Wi-Fi</translation>
    </message>
    <message>
        <source>QR code made for Wi-Fi %1</source>
        <translation>Code QR créé pour le Wi-Fi %1</translation>
    </message>
    <message>
        <source>Enrollment QR code</source>
        <translation>Code QR d&apos;enrôlement</translation>
    </message>
</context>
<context>
    <name>Identify</name>
    <message>
        <source>The screen shows a notification &quot;Tessary Setup&quot; with its name.</source>
        <translation>L&apos;écran affiche une notification « Tessary Setup » avec son nom.</translation>
    </message>
    <message>
        <source>This screen&apos;s Android cannot show a notification from here; its display was woken instead.</source>
        <translation>L&apos;Android de cet écran ne peut pas afficher de notification depuis ici ; son affichage a été réveillé à la place.</translation>
    </message>
    <message>
        <source>The screen did not answer. Check that it is still connected, then try Identify again.</source>
        <translation>L&apos;écran n&apos;a pas répondu. Vérifiez qu&apos;il est toujours connecté, puis réessayez « Identifier ».</translation>
    </message>
    <message>
        <source>The screen did not show itself. adb answered: %1</source>
        <translation>L’écran ne s’est pas signalé. Réponse d’adb : %1</translation>
    </message>
</context>
<context>
    <name>InspectCommand</name>
    <message>
        <source>no such APK file: %1</source>
        <translation>fichier APK introuvable : %1</translation>
    </message>
    <message>
        <source>not a readable file: %1</source>
        <translation>fichier illisible : %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>InstructionsBox</name>
    <message>
        <source>On each screen, once:</source>
        <translation>Sur chaque écran, une seule fois :</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>1. Settings → About → tap **Build number** 7 times.</source>
        <translation>1. Paramètres → À propos → appuyez 7 fois sur **Numéro de build**.</translation>
    </message>
    <message>
        <source>2. Settings → Developer options → turn on **Wireless debugging**.</source>
        <translation>2. Paramètres → Options pour les développeurs → activez **Débogage sans fil**.</translation>
    </message>
    <message>
        <source>3. Tap **Pair device with pairing code** and leave it open.</source>
        <translation>3. Appuyez sur **Associer l&apos;appareil avec un code d&apos;association** et laissez la fenêtre ouverte.</translation>
    </message>
    <message>
        <source>4. Make sure no account is signed in on the screen.</source>
        <translation>4. Vérifiez qu&apos;aucun compte n&apos;est connecté sur l&apos;écran.</translation>
    </message>
    <message>
        <source>The screen appears below. Click **Set up** and type its 6-digit code.</source>
        <translation>L&apos;écran apparaît ci-dessous. Cliquez sur **Configurer** et saisissez son code à 6 chiffres.</translation>
    </message>
    <message>
        <source>Show how to prepare a screen</source>
        <translation>Afficher comment préparer un écran</translation>
    </message>
    <message>
        <source>Hide how to prepare a screen</source>
        <translation>Masquer comment préparer un écran</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tessary Setup</source>
        <translation>Tessary Setup</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Historique…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;Screens</source>
        <translation>É&amp;crans</translation>
    </message>
    <message>
        <source>Enter IP address manually…</source>
        <translation>Saisir l&apos;adresse IP manuellement…</translation>
    </message>
    <message>
        <source>Pair with QR code…</source>
        <translation>Associer avec un code QR…</translation>
    </message>
    <message numerus="yes">
        <source>Quit and stop setting up %n screen(s)?</source>
        <translation>
            <numerusform>Quitter et arrêter la configuration de %n écran ?</numerusform>
            <numerusform>Quitter et arrêter la configuration de %n écrans ?</numerusform>
        </translation>
    </message>
    <message>
        <source>A screen left partly set up can be set up again later.</source>
        <translation>Un écran resté partiellement configuré peut être configuré à nouveau plus tard.</translation>
    </message>
    <message>
        <source>Stop set-up and quit</source>
        <translation>Arrêter la configuration et quitter</translation>
    </message>
    <message>
        <source>Enroll new screens with a QR code…</source>
        <translation>Enrôler de nouveaux écrans avec un code QR…</translation>
    </message>
</context>
<context>
    <name>ManualEntry</name>
    <message>
        <source>Enter an address as IP:port, for example 192.168.1.50:37001.</source>
        <translation>Saisissez une adresse sous la forme IP:port, par exemple 192.168.1.50:37001.</translation>
    </message>
    <message>
        <source>Put the port after the bracketed IPv6 address, as [address]:port.</source>
        <translation>Placez le port après l&apos;adresse IPv6 entre crochets, sous la forme [adresse]:port.</translation>
    </message>
    <message>
        <source>Add the port after a colon, as IP:port.</source>
        <translation>Ajoutez le port après deux-points, sous la forme IP:port.</translation>
    </message>
    <message>
        <source>Put an IPv6 address in brackets, as [address]:port.</source>
        <translation>Mettez une adresse IPv6 entre crochets, sous la forme [adresse]:port.</translation>
    </message>
    <message>
        <source>The address needs a host before the colon.</source>
        <translation>Il manque l&apos;hôte avant les deux-points.</translation>
    </message>
    <message>
        <source>The host can&apos;t contain spaces.</source>
        <translation>L&apos;hôte ne peut pas contenir d&apos;espaces.</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>Le port doit être un nombre de 1 à 65535.</translation>
    </message>
</context>
<context>
    <name>ManualSheet</name>
    <message>
        <source>Type the 6-digit pairing code shown on the screen.</source>
        <translation>Saisissez le code d&apos;association à 6 chiffres affiché sur l&apos;écran.</translation>
    </message>
    <message>
        <source>Set up</source>
        <translation>Configurer</translation>
    </message>
    <message>
        <source>Enter the screen&apos;s details</source>
        <translation>Saisir les informations de l&apos;écran</translation>
    </message>
    <message>
        <source>Use this if the screen doesn&apos;t appear automatically (some networks block discovery).</source>
        <translation>Utilisez ceci si l&apos;écran n&apos;apparaît pas automatiquement (certains réseaux empêchent la détection).</translation>
    </message>
    <message>
        <source>Pairing IP &amp; port</source>
        <translation>Adresse IP et port d&apos;association</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>Code d&apos;association</translation>
    </message>
    <message>
        <source>IP address &amp; port</source>
        <translation>Adresse IP et port</translation>
    </message>
    <message>
        <source>192.168.1.50:41567 (under Wireless debugging)</source>
        <translation>192.168.1.50:41567 (sous « Débogage sans fil »)</translation>
    </message>
    <message>
        <source>%1 problem</source>
        <translation>Problème : %1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>this Mac</source>
        <translation>ce Mac</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>cet ordinateur</translation>
    </message>
    <message>
        <source>This adb can&apos;t find or pair screens over Wi-Fi. Install Android platform-tools 31 or newer and point ANDROID_HOME at it.</source>
        <translation>Cet adb ne peut ni trouver ni associer des écrans en Wi-Fi. Installez les platform-tools Android 31 ou plus récents et faites pointer ANDROID_HOME vers eux.</translation>
    </message>
    <message>
        <source> Or install Debian&apos;s newer adb, which can pair: add bookworm-backports to the apt sources, then sudo apt install -t bookworm-backports adb</source>
        <translation> Ou installez l&apos;adb plus récent de Debian, qui sait associer : ajoutez bookworm-backports aux sources apt, puis sudo apt install -t bookworm-backports adb</translation>
    </message>
    <message>
        <source> Or install Debian&apos;s newer adb, which can pair: sudo apt install adb</source>
        <translation> Ou installez l&apos;adb plus récent de Debian, qui sait associer : sudo apt install adb</translation>
    </message>
    <message>
        <source>Couldn&apos;t connect to %1. Make sure Wireless debugging is still on. If %2 hasn&apos;t paired with this screen before, tap &quot;Pair device with pairing code&quot; on the screen, then click Set up again.</source>
        <translation>Impossible de se connecter à %1. Vérifiez que le « Débogage sans fil » est toujours activé. Si %2 n&apos;a encore jamais été associé à cet écran, appuyez sur « Associer l&apos;appareil avec un code d&apos;association » sur l&apos;écran, puis cliquez à nouveau sur « Configurer ».</translation>
    </message>
    <message numerus="yes">
        <source>%n account is signed in on this screen. Android only allows a device owner when no accounts exist. Remove them in Settings → Accounts (or factory reset and skip sign-in), then try again.</source>
        <translation>
            <numerusform>%n compte est connecté sur cet écran. Android n&apos;autorise un propriétaire de l&apos;appareil que s&apos;il n&apos;existe aucun compte. Supprimez-le dans Paramètres → Comptes (ou rétablissez la configuration d&apos;usine et ignorez la connexion), puis réessayez.</numerusform>
            <numerusform>%n comptes sont connectés sur cet écran. Android n&apos;autorise un propriétaire de l&apos;appareil que s&apos;il n&apos;existe aucun compte. Supprimez-les dans Paramètres → Comptes (ou rétablissez la configuration d&apos;usine et ignorez la connexion), puis réessayez.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n accounts are signed in on this screen. Android only allows a device owner when no accounts exist. Remove them in Settings → Accounts (or factory reset and skip sign-in), then try again.</source>
        <translation>
            <numerusform>%n compte est connecté sur cet écran. Android n&apos;autorise un propriétaire de l&apos;appareil que s&apos;il n&apos;existe aucun compte. Supprimez-le dans Paramètres → Comptes (ou rétablissez la configuration d&apos;usine et ignorez la connexion), puis réessayez.</numerusform>
            <numerusform>%n comptes sont connectés sur cet écran. Android n&apos;autorise un propriétaire de l&apos;appareil que s&apos;il n&apos;existe aucun compte. Supprimez-les dans Paramètres → Comptes (ou rétablissez la configuration d&apos;usine et ignorez la connexion), puis réessayez.</numerusform>
        </translation>
    </message>
    <message>
        <source>The APK file %1 can&apos;t be read any more. Choose it again, then click Set up.</source>
        <translation>Le fichier APK %1 ne peut plus être lu. Choisissez-le à nouveau, puis cliquez sur « Configurer ».</translation>
    </message>
    <message>
        <source>%1 is not an executable file. Choose the adb program inside Android platform-tools (platform-tools/adb).</source>
        <translation>%1 n&apos;est pas un fichier exécutable. Choisissez le programme adb des platform-tools Android (platform-tools/adb).</translation>
    </message>
    <message>
        <source>Couldn&apos;t read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Done. Tessary is installed, locked in as device owner, and will update silently from Halvex. Pair it in Halvex with the code it shows.</source>
        <translation>Terminé. Tessary est installé, verrouillé comme propriétaire de l&apos;appareil, et se mettra à jour en silence depuis Halvex. Associez-le dans Halvex avec le code qu&apos;il affiche.</translation>
    </message>
    <message>
        <source>This adb can pair but can&apos;t find screens on the network, and the Avahi service isn&apos;t running. Start it (sudo systemctl enable --now avahi-daemon), or enter the screen&apos;s addresses with Enter IP address manually.</source>
        <translation>Cet adb sait associer mais ne trouve pas les écrans sur le réseau, et le service Avahi ne fonctionne pas. Démarrez-le (sudo systemctl enable --now avahi-daemon), ou saisissez les adresses de l&apos;écran avec « Saisir l&apos;adresse IP manuellement ».</translation>
    </message>
    <message>
        <source>Pairing failed. Check the 6-digit code and that the pairing dialog is still open on the screen.</source>
        <translation>L&apos;association a échoué. Vérifiez le code à 6 chiffres et que la fenêtre d&apos;association est toujours ouverte sur l&apos;écran.</translation>
    </message>
    <message>
        <source>Couldn&apos;t find the screen&apos;s Wireless debugging port. Enter the IP address &amp; port shown under Wireless debugging.</source>
        <translation>Impossible de trouver le port de « Débogage sans fil » de l&apos;écran. Saisissez l&apos;adresse IP et le port affichés sous « Débogage sans fil ».</translation>
    </message>
    <message>
        <source>Another app is already device owner on this screen (often the screen maker&apos;s management app). Remove it or factory reset the screen first.</source>
        <translation>Une autre application est déjà propriétaire de l&apos;appareil sur cet écran (souvent l&apos;application de gestion du fabricant). Supprimez-la ou rétablissez d&apos;abord la configuration d&apos;usine de l&apos;écran.</translation>
    </message>
    <message>
        <source>This screen has more than one user or profile (for example a work profile or Secure Folder). Android only allows a device owner when there is a single user. Remove the others in Settings → System → Multiple users (or factory reset), then try again.</source>
        <translation>Cet écran a plus d&apos;un utilisateur ou profil (par exemple un profil professionnel ou un Dossier sécurisé). Android n&apos;autorise un propriétaire de l&apos;appareil que s&apos;il n&apos;y a qu&apos;un seul utilisateur. Supprimez les autres dans Paramètres → Système → Utilisateurs multiples (ou rétablissez la configuration d&apos;usine), puis réessayez.</translation>
    </message>
    <message>
        <source>A newer Tessary is already installed; keeping it.</source>
        <translation>Une version plus récente de Tessary est déjà installée ; elle est conservée.</translation>
    </message>
    <message>
        <source>The Tessary already on the screen was signed with a different key. Uninstall it on the screen, then try again.</source>
        <translation>Le Tessary déjà présent sur l&apos;écran a été signé avec une autre clé. Désinstallez-le sur l&apos;écran, puis réessayez.</translation>
    </message>
    <message>
        <source>Install failed. See the log for details.</source>
        <translation>L&apos;installation a échoué. Consultez le journal pour les détails.</translation>
    </message>
    <message>
        <source>Android says the screen is already set up or has accounts. Factory reset it, skip every sign-in, and run this again.</source>
        <translation>Android indique que l&apos;écran est déjà configuré ou possède des comptes. Rétablissez sa configuration d&apos;usine, ignorez toute connexion, puis relancez la configuration.</translation>
    </message>
    <message>
        <source>Android refused. See the log for the exact reason.</source>
        <translation>Android a refusé. Consultez le journal pour la raison exacte.</translation>
    </message>
    <message>
        <source>Tessary is not listed as device owner. See the log.</source>
        <translation>Tessary n&apos;apparaît pas comme propriétaire de l&apos;appareil. Consultez le journal.</translation>
    </message>
    <message>
        <source>Choose an APK file first.</source>
        <translation>Choisissez d&apos;abord un fichier APK.</translation>
    </message>
    <message>
        <source>The Halvex server stopped answering.</source>
        <translation>Le serveur Halvex ne répond plus.</translation>
    </message>
    <message>
        <source>The server gave an unencrypted download address for the app.</source>
        <translation>Le serveur a fourni une adresse de téléchargement non chiffrée pour l&apos;application.</translation>
    </message>
    <message>
        <source>The Halvex server sent a damaged compressed answer.</source>
        <translation>Le serveur Halvex a envoyé une réponse compressée endommagée.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>Downloaded file failed its integrity check</source>
        <translation>Le fichier téléchargé n&apos;a pas passé le contrôle d&apos;intégrité</translation>
    </message>
    <message>
        <source>The screen didn&apos;t answer the pairing request. Check that it is on the same network as this computer and that its pairing dialog is still open, then try again.</source>
        <translation>L&apos;écran n&apos;a pas répondu à la demande d&apos;association. Vérifiez qu&apos;il est sur le même réseau que cet ordinateur et que sa fenêtre d&apos;association est toujours ouverte, puis réessayez.</translation>
    </message>
    <message>
        <source>Allow USB debugging on the screen (tap Allow in the dialog it shows), then click Set up again.</source>
        <translation>Autorisez le débogage USB sur l&apos;écran (appuyez sur « Autoriser » dans la fenêtre qu&apos;il affiche), puis cliquez à nouveau sur « Configurer ».</translation>
    </message>
    <message>
        <source>Couldn&apos;t turn off the Play Protect prompt. See the log for details.</source>
        <translation>Impossible de désactiver l&apos;invite Play Protect. Consultez le journal pour les détails.</translation>
    </message>
    <message>
        <source>Start it from the screen&apos;s app list.</source>
        <translation>Lancez-le depuis la liste des applications de l&apos;écran.</translation>
    </message>
    <message>
        <source>Cancelled. The screen may be partly set up: click Set up to run it again.</source>
        <translation>Annulé. L&apos;écran est peut-être partiellement configuré : cliquez sur « Configurer » pour relancer la configuration.</translation>
    </message>
    <message>
        <source>adb not found</source>
        <translation>adb introuvable</translation>
    </message>
    <message>
        <source>The screen stopped answering (%1). Check its cable or network, then click Set up to run it again.</source>
        <translation>L&apos;écran ne répond plus (%1). Vérifiez son câble ou son réseau, puis cliquez sur « Configurer » pour relancer la configuration.</translation>
    </message>
    <message>
        <source>Nothing answered at %1. The pairing dialog may have closed or its address changed: open Pair device with pairing code on the screen again and use the new address.</source>
        <translation>Rien n&apos;a répondu à %1. La fenêtre d&apos;association s&apos;est peut-être fermée ou son adresse a changé : ouvrez à nouveau « Associer l&apos;appareil avec un code d&apos;association » sur l&apos;écran et utilisez la nouvelle adresse.</translation>
    </message>
    <message>
        <source> Signed in: %1.</source>
        <translation> Il s&apos;agit de %1.</translation>
    </message>
    <message numerus="yes">
        <source> Signed in: %1 and %n more.</source>
        <translation>
            <numerusform> Il s&apos;agit de %1 et de %n autre.</numerusform>
            <numerusform> Il s&apos;agit de %1 et de %n autres.</numerusform>
        </translation>
    </message>
    <message>
        <source>Install failed (%1). See the log for details.</source>
        <translation>L&apos;installation a échoué (%1). Consultez le journal pour les détails.</translation>
    </message>
    <message>
        <source>Couldn&apos;t download the published app: %1</source>
        <translation>Impossible de télécharger l&apos;application publiée : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t download the published app from %1: %2</source>
        <translation>Impossible de télécharger l&apos;application publiée depuis %1 : %2</translation>
    </message>
    <message>
        <source>Install failed: the screen&apos;s storage is full. Free some space on the screen (uninstall apps it doesn&apos;t need or delete files), then try again.</source>
        <translation>L&apos;installation a échoué : le stockage de l&apos;écran est plein. Libérez de l&apos;espace sur l&apos;écran (désinstallez les applications inutiles ou supprimez des fichiers), puis réessayez.</translation>
    </message>
    <message>
        <source>The server&apos;s version answer names the app at %1, which is not an http or https address. Only those are downloaded.</source>
        <translation>La réponse de version du serveur indique l&apos;app à %1, qui n&apos;est pas une adresse http ou https. Seules celles-ci sont téléchargées.</translation>
    </message>
    <message>
        <source>The Halvex server redirected to %1, which is not an http or https address. Only those are followed.</source>
        <translation>Le serveur Halvex a redirigé vers %1, qui n&apos;est pas une adresse http ou https. Seules celles-ci sont suivies.</translation>
    </message>
    <message>
        <source>The Halvex server redirected to the unencrypted address %1. From an https server only https addresses are followed.</source>
        <translation>Le serveur Halvex a redirigé vers l&apos;adresse non chiffrée %1. Depuis un serveur https, seules les adresses https sont suivies.</translation>
    </message>
    <message>
        <source>HOME is not set and this account has no home folder, so there is nowhere to keep the history and the downloaded app. Set HOME to your home folder, then start Tessary Setup again.</source>
        <translation>HOME n&apos;est pas défini et ce compte n&apos;a pas de dossier personnel : il n&apos;y a donc aucun endroit où garder l&apos;historique et l&apos;app téléchargée. Définissez HOME sur votre dossier personnel, puis relancez Tessary Setup.</translation>
    </message>
    <message>
        <source>No Halvex server set: enter its address in Preferences</source>
        <translation>Aucun serveur Halvex défini : saisissez son adresse dans les Préférences</translation>
    </message>
    <message>
        <source>%1; the server published no SHA-256 to check the download against</source>
        <translation>%1 ; le serveur n&apos;a publié aucun SHA-256 pour vérifier le téléchargement</translation>
    </message>
    <message>
        <source>%1. It is not an APK, or it is damaged.</source>
        <translation>%1. Ce n&apos;est pas un APK, ou il est endommagé.</translation>
    </message>
    <message>
        <source>The app&apos;s signature doesn&apos;t verify: %1</source>
        <translation>La signature de l&apos;application n&apos;est pas valide : %1</translation>
    </message>
    <message>
        <source>This file is another app: %1. Only Tessary (com.tessary.app) is made device owner.</source>
        <translation>Ce fichier est une autre application : %1. Seul Tessary (com.tessary.app) devient propriétaire de l&apos;appareil.</translation>
    </message>
    <message>
        <source>This build of Tessary can&apos;t become device owner: it has no device-admin receiver %1.</source>
        <translation>Cette version de Tessary ne peut pas devenir propriétaire de l&apos;appareil : il lui manque le récepteur d&apos;administration %1.</translation>
    </message>
    <message>
        <source>This build of Tessary needs Android %1 or newer; this screen runs Android %2.</source>
        <translation>Cette version de Tessary nécessite Android %1 ou plus récent ; cet écran utilise Android %2.</translation>
    </message>
    <message>
        <source>The published app is signed by a different key than the builds set up before (new %1, trusted %2). If your organization changed its signing key, accept the new key in Preferences or with --accept-signer, then run again.</source>
        <translation>L&apos;application publiée est signée par une autre clé que les versions configurées jusqu&apos;ici (nouvelle %1, de confiance %2). Si votre organisation a changé de clé de signature, acceptez la nouvelle clé dans les Préférences ou avec --accept-signer, puis relancez.</translation>
    </message>
    <message>
        <source>Version %1, signer %2</source>
        <translation>Version %1, signataire %2</translation>
    </message>
    <message>
        <source>%1; a debuggable test-only build, not one for kiosks</source>
        <translation>%1 ; une version de test débogable, pas pour des bornes</translation>
    </message>
    <message>
        <source>%1; a test-only build, not one for kiosks</source>
        <translation>%1 ; une version de test uniquement, pas pour des bornes</translation>
    </message>
    <message>
        <source>%1; a debuggable build, not one for kiosks</source>
        <translation>%1 ; une version débogable, pas pour des bornes</translation>
    </message>
    <message>
        <source>Android 12 and newer refuse it by QR code: it has no activity for %1.</source>
        <translation>Android 12 et plus récent la refusent par code QR : il lui manque une activité pour %1.</translation>
    </message>
    <message>
        <source> Nothing was installed.</source>
        <translation> Rien n&apos;a été installé.</translation>
    </message>
</context>
<context>
    <name>NoAdbPanel</name>
    <message>
        <source>adb was not found</source>
        <translation>adb est introuvable</translation>
    </message>
    <message>
        <source>Install Android platform-tools 31 or newer (%1), set ANDROID_HOME to the folder that holds platform-tools, and start Tessary Setup again. Or choose the adb program yourself.</source>
        <translation>Installez les platform-tools Android 31 ou plus récents (%1), faites pointer ANDROID_HOME vers le dossier qui contient platform-tools, puis relancez Tessary Setup. Ou choisissez vous-même le programme adb.</translation>
    </message>
    <message>
        <source>Looked in:</source>
        <translation>Recherché dans :</translation>
    </message>
    <message>
        <source>Choose adb…</source>
        <translation>Choisir adb…</translation>
    </message>
    <message>
        <source>Pick the adb program inside Android platform-tools</source>
        <translation>Choisir le programme adb des platform-tools Android</translation>
    </message>
    <message>
        <source>Choose adb</source>
        <translation>Choisir adb</translation>
    </message>
</context>
<context>
    <name>PairSheet</name>
    <message>
        <source>Pair &amp;&amp; set up</source>
        <translation>Associer &amp;&amp; configurer</translation>
    </message>
    <message>
        <source>Pair with %1</source>
        <translation>Associer %1</translation>
    </message>
    <message>
        <source>Type the 6-digit Wi-Fi pairing code shown on the screen.</source>
        <translation>Saisissez le code d&apos;association Wi-Fi à 6 chiffres affiché sur l&apos;écran.</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>Code d&apos;association</translation>
    </message>
    <message>
        <source>Pair &amp; set up</source>
        <translation>Associer &amp; configurer</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Choose adb…</source>
        <translation>Choisir adb…</translation>
    </message>
    <message>
        <source>Use the one found automatically</source>
        <translation>Utiliser celui trouvé automatiquement</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>adb</source>
        <translation>adb</translation>
    </message>
    <message>
        <source>adb in use</source>
        <translation>adb utilisé</translation>
    </message>
    <message>
        <source>What this adb can do</source>
        <translation>Ce que cet adb sait faire</translation>
    </message>
    <message>
        <source>Halvex server</source>
        <translation>Serveur Halvex</translation>
    </message>
    <message>
        <source>Screens set up at once</source>
        <translation>Écrans configurés en même temps</translation>
    </message>
    <message>
        <source>Screens set up at once:</source>
        <translation>Écrans configurés en même temps :</translation>
    </message>
    <message>
        <source>adb was not found</source>
        <translation>adb est introuvable</translation>
    </message>
    <message>
        <source>Asking it…</source>
        <translation>Interrogation…</translation>
    </message>
    <message>
        <source>Choose adb</source>
        <translation>Choisir adb</translation>
    </message>
    <message>
        <source>Trusted app signers</source>
        <translation>Signataires d&apos;application de confiance</translation>
    </message>
    <message>
        <source>Trusted since %1, when its first build was set up.</source>
        <translation>De confiance depuis le %1, quand sa première version a été configurée.</translation>
    </message>
    <message>
        <source>Accepted by the operator on %1.</source>
        <translation>Acceptée par l&apos;opérateur le %1.</translation>
    </message>
    <message>
        <source>Trusted since %1, rotated from %2.</source>
        <translation>De confiance depuis le %1, issue de la rotation de %2.</translation>
    </message>
    <message>
        <source>First seen at %1 (version %2).</source>
        <translation>Vue pour la première fois à %1 (version %2).</translation>
    </message>
    <message>
        <source>None yet. The signer of the first published build set up from a Halvex server is trusted for that server; a later build signed by another key is refused before anything is installed.</source>
        <translation>Aucun pour l&apos;instant. Le signataire de la première version publiée configurée depuis un serveur Halvex devient de confiance pour ce serveur ; une version ultérieure signée par une autre clé est refusée avant toute installation.</translation>
    </message>
    <message>
        <source>Trusted signer of %1</source>
        <translation>Signataire de confiance de %1</translation>
    </message>
    <message>
        <source>On %1 a published build (version %2) signed by another key was refused:</source>
        <translation>Le %1, une version publiée (version %2) signée par une autre clé a été refusée :</translation>
    </message>
    <message>
        <source>Refused signer of %1</source>
        <translation>Signataire refusé de %1</translation>
    </message>
    <message>
        <source>Trust the new key</source>
        <translation>Faire confiance à la nouvelle clé</translation>
    </message>
    <message>
        <source>Trust the new key for %1</source>
        <translation>Faire confiance à la nouvelle clé pour %1</translation>
    </message>
    <message>
        <source>Only if your organization changed its signing key: the builds signed by the key trusted now are refused from then on.</source>
        <translation>Seulement si votre organisation a changé de clé de signature : les versions signées par la clé de confiance actuelle seront ensuite refusées.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Forget the signer of %1</source>
        <translation>Oublier le signataire de %1</translation>
    </message>
    <message>
        <source>The next published build set up from this server is trusted, whoever signed it.</source>
        <translation>La prochaine version publiée configurée depuis ce serveur sera de confiance, quel que soit son signataire.</translation>
    </message>
</context>
<context>
    <name>ProgressPane</name>
    <message>
        <source>History…</source>
        <translation>Historique…</translation>
    </message>
    <message>
        <source>Every setup run on this computer (Ctrl+H)</source>
        <translation>Toutes les configurations effectuées sur cet ordinateur (Ctrl+H)</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Copy log</source>
        <translation>Copier le journal</translation>
    </message>
    <message>
        <source>Copy the whole log with the screen, time and result (Ctrl+Shift+C)</source>
        <translation>Copier tout le journal avec l&apos;écran, l&apos;heure et le résultat (Ctrl+Maj+C)</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>pending</source>
        <translation>en attente</translation>
    </message>
    <message>
        <source>running</source>
        <translation>en cours</translation>
    </message>
    <message>
        <source>done</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>avertissement</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échec</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Choose a screen on the left to start.</source>
        <translation>Choisissez un écran à gauche pour commencer.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Tessary Setup log</source>
        <translation>Journal de Tessary Setup</translation>
    </message>
    <message>
        <source>Screen: %1</source>
        <translation>Écran : %1</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>Started: %1</source>
        <translation>Démarré : %1</translation>
    </message>
    <message>
        <source>Copied: %1</source>
        <translation>Copié : %1</translation>
    </message>
    <message>
        <source>Result: succeeded. %1</source>
        <translation>Résultat : réussi. %1</translation>
    </message>
    <message>
        <source>Result: failed. %1</source>
        <translation>Résultat : échec. %1</translation>
    </message>
    <message>
        <source>Result: still running</source>
        <translation>Résultat : toujours en cours</translation>
    </message>
    <message>
        <source>Result: none</source>
        <translation>Résultat : aucun</translation>
    </message>
    <message>
        <source>Not set up in this session. Press &quot;%1&quot; in its row to start.</source>
        <translation>Pas configuré dans cette session. Appuyez sur « %1 » dans sa ligne pour commencer.</translation>
    </message>
    <message>
        <source>Waiting for a free slot (next in line)</source>
        <translation>En attente d’une place libre (le prochain)</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for a free slot (%n ahead)</source>
        <translation>
            <numerusform>En attente d’une place libre (%n avant lui)</numerusform>
            <numerusform>En attente d’une place libre (%n avant lui)</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop set-up…</source>
        <translation>Arrêter la configuration…</translation>
    </message>
    <message>
        <source>Stop setting up this screen (Esc); asks first</source>
        <translation>Arrêter la configuration de cet écran (Échap) ; demande d’abord</translation>
    </message>
</context>
<context>
    <name>ProvisioningSteps</name>
    <message>
        <source>Already connected</source>
        <translation>Déjà connecté</translation>
    </message>
    <message>
        <source>Already paired</source>
        <translation>Déjà associé</translation>
    </message>
    <message>
        <source>, Tessary is already device owner</source>
        <translation>, Tessary est déjà propriétaire de l&apos;appareil</translation>
    </message>
    <message>
        <source>, no accounts</source>
        <translation>, aucun compte</translation>
    </message>
    <message>
        <source>Already device owner</source>
        <translation>Déjà propriétaire de l&apos;appareil</translation>
    </message>
    <message>
        <source>Tessary is device owner</source>
        <translation>Tessary est propriétaire de l&apos;appareil</translation>
    </message>
</context>
<context>
    <name>QrCodeWidget</name>
    <message>
        <source>Pairing QR code</source>
        <translation>Code QR d&apos;association</translation>
    </message>
</context>
<context>
    <name>QrPairSheet</name>
    <message>
        <source>New code</source>
        <translation>Nouveau code</translation>
    </message>
    <message>
        <source>Pair with QR code</source>
        <translation>Associer avec un code QR</translation>
    </message>
    <message>
        <source>On the screen: Settings → Developer options → Wireless debugging → Pair device with QR code, then scan this code.</source>
        <translation>Sur l&apos;écran : Paramètres → Options pour les développeurs → Débogage sans fil → Associer l&apos;appareil avec un code QR, puis scannez ce code.</translation>
    </message>
    <message>
        <source>Waiting for a screen to scan the code…</source>
        <translation>En attente qu&apos;un écran scanne le code…</translation>
    </message>
    <message>
        <source>No screen scanned the code in time. Click New code for a fresh one.</source>
        <translation>Aucun écran n&apos;a scanné le code à temps. Cliquez sur « Nouveau code » pour en obtenir un autre.</translation>
    </message>
</context>
<context>
    <name>RunSelection</name>
    <message>
        <source>%1 • Android %2</source>
        <translation>%1 • Android %2</translation>
    </message>
</context>
<context>
    <name>ScreenListModel</name>
    <message>
        <source>Set up</source>
        <translation>Configurer</translation>
    </message>
    <message>
        <source>Set up again</source>
        <translation>Configurer à nouveau</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>En file d&apos;attente</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>This screen is being set up. Click its row to follow it, or cancel it there.</source>
        <translation>Cet écran est en cours de configuration. Cliquez sur sa ligne pour suivre la configuration ou l&apos;y annuler.</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>Modèle : %1</translation>
    </message>
    <message>
        <source>Android %1</source>
        <translation>Android %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <translation>Numéro de série : %1</translation>
    </message>
    <message>
        <source>USB port: usb:%1</source>
        <translation>Port USB : usb:%1</translation>
    </message>
    <message>
        <source>adb serial: %1</source>
        <translation>Numéro de série adb : %1</translation>
    </message>
    <message>
        <source>Set up ✓ %1</source>
        <translation>Configuré ✓ %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec : %1</translation>
    </message>
    <message numerus="yes">
        <source>%n screen(s)</source>
        <translation>
            <numerusform>%n écran</numerusform>
            <numerusform>%n écrans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n set up</source>
        <translation>
            <numerusform>%n configuré</numerusform>
            <numerusform>%n configurés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n running</source>
        <translation>
            <numerusform>%n en cours</numerusform>
            <numerusform>%n en cours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled</source>
        <translation>
            <numerusform>%n annulé</numerusform>
            <numerusform>%n annulés</numerusform>
        </translation>
    </message>
    <message>
        <source>Tessary Setup</source>
        <translation>Tessary Setup</translation>
    </message>
    <message>
        <source>adb was not found. Install Android platform-tools 31 or newer, or use Choose adb….</source>
        <translation>adb est introuvable. Installez les platform-tools Android 31 ou plus récents, ou utilisez « Choisir adb… ».</translation>
    </message>
    <message numerus="yes">
        <source>Left out: %n screen(s) waiting to pair. Set each up with its code.</source>
        <translation>
            <numerusform>Non inclus : %n écran en attente d&apos;association. Configurez-le avec son code.</numerusform>
            <numerusform>Non inclus : %n écrans en attente d&apos;association. Configurez chacun avec son code.</numerusform>
        </translation>
    </message>
    <message>
        <source>Set this screen up first: adb reaches it once it is paired and connected.</source>
        <translation>Configurez d&apos;abord cet écran : adb ne le joint qu&apos;une fois associé et connecté.</translation>
    </message>
    <message>
        <source>This screen is being asked to show itself.</source>
        <translation>Cet écran est en train d&apos;être invité à se signaler.</translation>
    </message>
    <message numerus="yes">
        <source>%n queued</source>
        <translation>
            <numerusform>%n en attente</numerusform>
            <numerusform>%n en attente</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%2 of %n set up — %1</source>
        <translation>
            <numerusform>%2 sur %n configuré — %1</numerusform>
            <numerusform>%2 sur %n configurés — %1</numerusform>
        </translation>
    </message>
    <message>
        <source>No attached screen yet: a screen waiting to pair is set up from its row, with its code.</source>
        <translation>Aucun écran connecté pour l’instant : un écran en attente d’association se configure depuis sa ligne, avec son code.</translation>
    </message>
    <message>
        <source>Every attached screen is set up or being set up in this session. &quot;Set up again&quot; in a row sets one up anew.</source>
        <translation>Chaque écran connecté est configuré ou en cours de configuration dans cette session. « Configurer à nouveau » dans une ligne en configure un de nouveau.</translation>
    </message>
    <message numerus="yes">
        <source>Sets up %n screen(s):</source>
        <translation>
            <numerusform>Configure %n écran :</numerusform>
            <numerusform>Configure %n écrans :</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (again: it was cancelled)</source>
        <translation>%1 (de nouveau : annulé)</translation>
    </message>
    <message>
        <source>%1 (again: it failed)</source>
        <translation>%1 (de nouveau : en échec)</translation>
    </message>
</context>
<context>
    <name>ScreenListPane</name>
    <message>
        <source>Tessary Setup</source>
        <translation>Tessary Setup</translation>
    </message>
    <message>
        <source>Enter IP address manually…</source>
        <translation>Saisir l&apos;adresse IP manuellement…</translation>
    </message>
    <message>
        <source>Pair with QR code…</source>
        <translation>Associer avec un code QR…</translation>
    </message>
    <message>
        <source>Screens</source>
        <translation>Écrans</translation>
    </message>
    <message>
        <source>Type a screen&apos;s addresses by hand (Ctrl+M)</source>
        <translation>Saisir à la main les adresses d&apos;un écran (Ctrl+M)</translation>
    </message>
    <message>
        <source>Show a code for a screen to scan (Ctrl+R)</source>
        <translation>Afficher un code à scanner par un écran (Ctrl+R)</translation>
    </message>
    <message>
        <source>No screens found yet.
Open &quot;Pair device with pairing code&quot; on the screen.</source>
        <translation>Aucun écran trouvé pour le moment.
Ouvrez « Associer l&apos;appareil avec un code d&apos;association » sur l&apos;écran.</translation>
    </message>
    <message>
        <source>Identify</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>The screen shows a notification, or lights up</source>
        <translation>L&apos;écran affiche une notification ou s&apos;allume</translation>
    </message>
</context>
<context>
    <name>ScreenRow</name>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Network screen</source>
        <translation>Écran réseau</translation>
    </message>
    <message>
        <source>Ctrl+I or right-click: Identify</source>
        <translation>Ctrl+I ou clic droit : Identifier</translation>
    </message>
</context>
<context>
    <name>ScreenStatus</name>
    <message>
        <source>Connected by USB</source>
        <translation>Connecté en USB</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Waiting to pair: enter the 6-digit code</source>
        <translation>En attente d&apos;association : saisissez le code à 6 chiffres</translation>
    </message>
    <message>
        <source>Wireless debugging on</source>
        <translation>Débogage sans fil activé</translation>
    </message>
    <message>
        <source>Not reachable</source>
        <translation>Injoignable</translation>
    </message>
</context>
<context>
    <name>ScreensHeader</name>
    <message>
        <source>Screens on this network</source>
        <translation>Écrans sur ce réseau</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Recherche…</translation>
    </message>
    <message>
        <source>adb not found</source>
        <translation>adb introuvable</translation>
    </message>
    <message>
        <source>Choose adb…</source>
        <translation>Choisir adb…</translation>
    </message>
    <message>
        <source>Choose another adb</source>
        <translation>Choisir un autre adb</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>Set up all</source>
        <translation>Tout configurer</translation>
    </message>
    <message>
        <source>Finding screens</source>
        <translation>Recherche des écrans</translation>
    </message>
    <message>
        <source>Screens on USB and this network</source>
        <translation>Écrans en USB et sur ce réseau</translation>
    </message>
    <message>
        <source>Screens on USB</source>
        <translation>Écrans en USB</translation>
    </message>
    <message>
        <source>Enroll with QR code…</source>
        <translation>Enrôler par code QR…</translation>
    </message>
    <message>
        <source>Enroll new screens with a QR code</source>
        <translation>Enrôler de nouveaux écrans avec un code QR</translation>
    </message>
    <message>
        <source>A code for factory-fresh screens to scan on their welcome screen; no adb needed (Ctrl+E)</source>
        <translation>Un code que les écrans neufs scannent sur leur écran d&apos;accueil ; sans adb (Ctrl+E)</translation>
    </message>
</context>
<context>
    <name>ServerAddress</name>
    <message>
        <source>Enter the Halvex server&apos;s address, such as https://halvex.example.com.</source>
        <translation>Saisissez l&apos;adresse du serveur Halvex, par exemple https://halvex.example.com.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address must be a web address that begins with https:// or http://.</source>
        <translation>L&apos;adresse du serveur Halvex doit être une adresse web commençant par https:// ou http://.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address holds a character that a web address can&apos;t, such as a space or a line break.</source>
        <translation>L&apos;adresse du serveur Halvex contient un caractère interdit dans une adresse web, comme une espace ou un saut de ligne.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address needs a host name after https:// or http://.</source>
        <translation>L&apos;adresse du serveur Halvex doit comporter un nom d&apos;hôte après https:// ou http://.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address can&apos;t contain a query (from &quot;?&quot; on). Give the server&apos;s base address only.</source>
        <translation>L&apos;adresse du serveur Halvex ne peut pas contenir de requête (à partir de « ? »). Indiquez uniquement l&apos;adresse de base du serveur.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address can&apos;t contain a fragment (from &quot;#&quot; on). Give the server&apos;s base address only.</source>
        <translation>L&apos;adresse du serveur Halvex ne peut pas contenir de fragment (à partir de « # »). Indiquez uniquement l&apos;adresse de base du serveur.</translation>
    </message>
</context>
<context>
    <name>ServerAddressEditor</name>
    <message>
        <source>%1 did not answer as a Halvex server: %2</source>
        <translation>%1 n&apos;a pas répondu comme un serveur Halvex : %2</translation>
    </message>
    <message>
        <source>Still using %1.</source>
        <translation>%1 reste utilisé.</translation>
    </message>
    <message>
        <source>No secret store answered, so the password is kept for this session only.</source>
        <translation>Aucun trousseau de mots de passe n&apos;a répondu : le mot de passe n&apos;est gardé que pour cette session.</translation>
    </message>
    <message>
        <source>Use it anyway</source>
        <translation>Utiliser quand même</translation>
    </message>
    <message>
        <source>Halvex server address</source>
        <translation>Adresse du serveur Halvex</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Halvex server password</source>
        <translation>Mot de passe du serveur Halvex</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Check the Halvex server</source>
        <translation>Vérifier le serveur Halvex</translation>
    </message>
    <message>
        <source>Halvex server answer</source>
        <translation>Réponse du serveur Halvex</translation>
    </message>
    <message>
        <source>Asking %1…</source>
        <translation>Interrogation de %1…</translation>
    </message>
    <message>
        <source>Published version: %1</source>
        <translation>Version publiée : %1</translation>
    </message>
</context>
<context>
    <name>Sheet</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
</context>
<context>
    <name>StepVerdicts</name>
    <message>
        <source>timed out after %1 s</source>
        <translation>délai dépassé après %1 s</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>code de sortie %1</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>pas de réponse</translation>
    </message>
</context>
<context>
    <name>Steps</name>
    <message>
        <source>Pair with the screen</source>
        <translation>Associer l&apos;écran</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Check the screen</source>
        <translation>Vérifier l&apos;écran</translation>
    </message>
    <message>
        <source>Get the Tessary app</source>
        <translation>Obtenir l&apos;application Tessary</translation>
    </message>
    <message>
        <source>Install Tessary</source>
        <translation>Installer Tessary</translation>
    </message>
    <message>
        <source>Make Tessary the device owner</source>
        <translation>Faire de Tessary le propriétaire de l&apos;appareil</translation>
    </message>
    <message>
        <source>Turn off the Play Protect install prompt</source>
        <translation>Désactiver l&apos;invite d&apos;installation Play Protect</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Start Tessary</source>
        <translation>Lancer Tessary</translation>
    </message>
</context>
<context>
    <name>StopQuestion</name>
    <message>
        <source>Stop set-up?</source>
        <translation>Arrêter la configuration ?</translation>
    </message>
    <message>
        <source>Stop setting up %1?</source>
        <translation>Arrêter la configuration de %1 ?</translation>
    </message>
    <message>
        <source>Stop set-up</source>
        <translation>Arrêter la configuration</translation>
    </message>
    <message>
        <source>Keep running</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>The screen may be left partly set up; it can be set up again later.</source>
        <translation>L’écran peut rester partiellement configuré ; il peut être configuré à nouveau plus tard.</translation>
    </message>
</context>
<context>
    <name>VersionAnswer</name>
    <message>
        <source>The server&apos;s version answer is not valid JSON (%1 at byte %2).</source>
        <translation>La réponse de version du serveur n&apos;est pas du JSON valide (%1 à l&apos;octet %2).</translation>
    </message>
    <message>
        <source>The server&apos;s version answer is not a JSON object.</source>
        <translation>La réponse de version du serveur n&apos;est pas un objet JSON.</translation>
    </message>
    <message>
        <source>The server&apos;s version answer has a &quot;%1&quot; that is not text.</source>
        <translation>La réponse de version du serveur contient un « %1 » qui n&apos;est pas du texte.</translation>
    </message>
</context>
</TS>
