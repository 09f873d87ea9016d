<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Adb</name>
    <message>
        <source>Could not start adb: %1</source>
        <translation>adb konnte nicht gestartet werden: %1</translation>
    </message>
</context>
<context>
    <name>AdbProbe</name>
    <message>
        <source>%1 is not an adb: asked for its version, it answered &quot;%2&quot;.</source>
        <translation>%1 ist kein adb: Auf die Frage nach seiner Version antwortete es „%2“.</translation>
    </message>
    <message>
        <source>%1 is not an adb: it could not be run (%2).</source>
        <translation>%1 ist kein adb: Es konnte nicht ausgeführt werden (%2).</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>pairs over Wi-Fi</source>
        <translation>koppelt über WLAN</translation>
    </message>
    <message>
        <source>USB only: cannot pair</source>
        <translation>nur USB: kann nicht koppeln</translation>
    </message>
    <message>
        <source>finds screens itself</source>
        <translation>findet Bildschirme selbst</translation>
    </message>
    <message>
        <source>finds screens through Avahi</source>
        <translation>findet Bildschirme über Avahi</translation>
    </message>
</context>
<context>
    <name>ApkChecks</name>
    <message>
        <source>Package</source>
        <translation>Paket</translation>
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
        <translation>%1 oder neuer (SDK %2), Ziel %3 (SDK %4)</translation>
    </message>
    <message>
        <source>Device-admin receivers</source>
        <translation>Geräteadministrator-Empfänger</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Provisioning activities</source>
        <translation>Provisioning-Activities</translation>
    </message>
    <message>
        <source>debuggable</source>
        <translation>debugfähig</translation>
    </message>
    <message>
        <source>test-only</source>
        <translation>nur Test</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Signer</source>
        <translation>Signierer</translation>
    </message>
    <message>
        <source>rotated from %1</source>
        <translation>rotiert von %1</translation>
    </message>
    <message>
        <source>Signer (%1)</source>
        <translation>Signierer (%1)</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signatur</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>bestätigt</translation>
    </message>
    <message>
        <source>doesn&apos;t verify: %1</source>
        <translation>lässt sich nicht bestätigen: %1</translation>
    </message>
    <message>
        <source>Device owner over adb</source>
        <translation>Geräteeigentümer über adb</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no: %1</source>
        <translation>nein: %1</translation>
    </message>
    <message>
        <source>Android 7 to 11 only: %1</source>
        <translation>nur Android 7 bis 11: %1</translation>
    </message>
    <message>
        <source>Device owner by QR code</source>
        <translation>Geräteeigentümer per QR-Code</translation>
    </message>
    <message>
        <source>Can&apos;t become device owner: %1</source>
        <translation>Kann nicht Geräteeigentümer werden: %1</translation>
    </message>
    <message>
        <source>Can become device owner over adb and by QR code.</source>
        <translation>Kann über adb und per QR-Code Geräteeigentümer werden.</translation>
    </message>
    <message>
        <source>Can become device owner over adb; by QR code on Android 7 to 11 only.</source>
        <translation>Kann über adb Geräteeigentümer werden; per QR-Code nur auf Android 7 bis 11.</translation>
    </message>
</context>
<context>
    <name>ApkDownload</name>
    <message>
        <source>The server&apos;s version answer is larger than %1 bytes: that is no version record.</source>
        <translation>Die Versionsantwort des Servers ist größer als %1 Byte: Das ist keine Versionsangabe.</translation>
    </message>
    <message>
        <source>The server&apos;s version answer names no APK file (no &quot;url&quot; or &quot;apkUrl&quot;).</source>
        <translation>Die Versionsantwort des Servers nennt keine APK-Datei (kein „url“ oder „apkUrl“).</translation>
    </message>
    <message>
        <source>The APK location &quot;%1&quot; is not a valid URL.</source>
        <translation>Der APK-Speicherort „%1“ ist keine gültige URL.</translation>
    </message>
    <message>
        <source>Could not create the folder %1: %2</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Could not write in %1: %2</source>
        <translation>In %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Could not save the download in %1: %2</source>
        <translation>Der Download konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Server returned HTTP %1</source>
        <translation>Der Server antwortete mit HTTP %1</translation>
    </message>
    <message>
        <source>The download broke off after %1 of %2 bytes.</source>
        <translation>Der Download brach nach %1 von %2 Byte ab.</translation>
    </message>
    <message>
        <source>Could not move the download to %1: %2</source>
        <translation>Der Download konnte nicht nach %1 verschoben werden: %2</translation>
    </message>
    <message>
        <source>The Halvex server address &quot;%1&quot; can&apos;t be used. %2</source>
        <translation>Die Halvex-Serveradresse „%1“ kann nicht verwendet werden. %2</translation>
    </message>
</context>
<context>
    <name>ApkReader</name>
    <message>
        <source>Couldn&apos;t read the APK %1: %2</source>
        <translation>Die APK %1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>it is not a ZIP archive</source>
        <translation>Sie ist kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>it is a ZIP64 archive, which an APK never is</source>
        <translation>Sie ist ein ZIP64-Archiv, was eine APK nie ist</translation>
    </message>
    <message>
        <source>its ZIP directory lies outside the file or is too large</source>
        <translation>Ihr ZIP-Verzeichnis liegt außerhalb der Datei oder ist zu groß</translation>
    </message>
    <message>
        <source>an entry of its ZIP directory is damaged, lies outside the file or overlaps another</source>
        <translation>Ein Eintrag ihres ZIP-Verzeichnisses ist beschädigt, liegt außerhalb der Datei oder überlappt einen anderen</translation>
    </message>
    <message>
        <source>the local header of %1 disagrees with the ZIP directory</source>
        <translation>Der lokale Kopf von %1 widerspricht dem ZIP-Verzeichnis</translation>
    </message>
    <message>
        <source>%1 is encrypted or compressed in a way an APK never is</source>
        <translation>%1 ist verschlüsselt oder auf eine Art komprimiert, die in einer APK nie vorkommt</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t decompress to its recorded size and checksum</source>
        <translation>%1 entpackt nicht zur verzeichneten Größe und Prüfsumme</translation>
    </message>
    <message>
        <source>%1 would decompress to more than %2 MiB</source>
        <translation>%1 würde auf mehr als %2 MiB entpacken</translation>
    </message>
    <message>
        <source>it has no AndroidManifest.xml</source>
        <translation>Sie enthält keine AndroidManifest.xml</translation>
    </message>
    <message>
        <source>its AndroidManifest.xml is damaged or not binary XML</source>
        <translation>Ihre AndroidManifest.xml ist beschädigt oder kein binäres XML</translation>
    </message>
    <message>
        <source>its AndroidManifest.xml names no package</source>
        <translation>Ihre AndroidManifest.xml nennt kein Paket</translation>
    </message>
    <message>
        <source>its APK Signing Block is damaged</source>
        <translation>Ihr APK-Signaturblock ist beschädigt</translation>
    </message>
    <message>
        <source>The APK is not signed.</source>
        <translation>Die APK ist nicht signiert.</translation>
    </message>
    <message>
        <source>The APK was changed after it was signed: its contents don&apos;t match the signed digest.</source>
        <translation>Die APK wurde nach dem Signieren verändert: Ihr Inhalt passt nicht zum signierten Hashwert.</translation>
    </message>
    <message>
        <source>The %1 signature of signer %2 doesn&apos;t verify.</source>
        <translation>Die %1-Signatur von Signierer %2 ist ungültig.</translation>
    </message>
    <message>
        <source>The %1 signer %2 has a public key that doesn&apos;t match its certificate.</source>
        <translation>Der öffentliche Schlüssel des %1-Signierers %2 passt nicht zu seinem Zertifikat.</translation>
    </message>
    <message>
        <source>The %1 signer %2 uses no signature algorithm that can be checked here.</source>
        <translation>Der %1-Signierer %2 verwendet kein Signaturverfahren, das sich hier prüfen lässt.</translation>
    </message>
    <message>
        <source>The %1 signer %2 has no readable certificate.</source>
        <translation>Der %1-Signierer %2 hat kein lesbares Zertifikat.</translation>
    </message>
    <message>
        <source>The %1 signer %2 states an SDK range that its signed data doesn&apos;t.</source>
        <translation>Der %1-Signierer %2 nennt einen SDK-Bereich, der in seinen signierten Daten nicht steht.</translation>
    </message>
    <message>
        <source>The %1 signer %2 carries a key rotation record that doesn&apos;t verify.</source>
        <translation>Der %1-Signierer %2 trägt einen Nachweis der Schlüsselrotation, der ungültig ist.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t match its digest in the JAR signature.</source>
        <translation>%1 passt nicht zu seinem Hashwert in der JAR-Signatur.</translation>
    </message>
    <message>
        <source>%1 is not covered by the JAR signature.</source>
        <translation>%1 ist nicht von der JAR-Signatur erfasst.</translation>
    </message>
</context>
<context>
    <name>ApkSources</name>
    <message>
        <source>Latest published</source>
        <translation>Neueste Veröffentlichung</translation>
    </message>
    <message>
        <source>Local APK file</source>
        <translation>Lokale APK-Datei</translation>
    </message>
</context>
<context>
    <name>AppSourceBox</name>
    <message>
        <source>The APK file chosen last time (%1) is no longer there, so the latest published app will be installed.</source>
        <translation>Die zuletzt gewählte APK-Datei (%1) ist nicht mehr vorhanden, daher wird die neueste veröffentlichte App installiert.</translation>
    </message>
    <message>
        <source>App to install</source>
        <translation>Zu installierende App</translation>
    </message>
    <message>
        <source>Halvex:</source>
        <translation>Halvex:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen…</translation>
    </message>
    <message>
        <source>Choose APK file</source>
        <translation>APK-Datei auswählen</translation>
    </message>
    <message>
        <source>Choose the Tessary APK to install</source>
        <translation>Die zu installierende Tessary-APK auswählen</translation>
    </message>
    <message>
        <source>APK files (*.apk *.APK)</source>
        <translation>APK-Dateien (*.apk *.APK)</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>Keine Datei ausgewählt</translation>
    </message>
    <message>
        <source>Chosen APK</source>
        <translation>Gewählte APK</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>APK details</source>
        <translation>APK-Details</translation>
    </message>
    <message>
        <source>Reading the APK…</source>
        <translation>APK wird gelesen …</translation>
    </message>
</context>
<context>
    <name>AvahiServiceBrowser</name>
    <message>
        <source>The desktop&apos;s network browser (the system bus, for Avahi) did not answer, so screens on the network are found through adb only.</source>
        <translation>Der Netzwerkbrowser des Desktops (der Systembus, für Avahi) hat nicht geantwortet; Bildschirme im Netzwerk werden daher nur über adb gefunden.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>adb could not list the screens: </source>
        <translation>adb konnte die Bildschirme nicht auflisten: </translation>
    </message>
    <message>
        <source>No screens found yet.</source>
        <translation>Noch keine Bildschirme gefunden.</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>LABEL</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>STATUS</source>
        <translation>STATUS</translation>
    </message>
    <message>
        <source>PAIRING</source>
        <translation>KOPPLUNG</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>VERBINDUNG</translation>
    </message>
    <message>
        <source>No runs recorded yet.</source>
        <translation>Noch keine Durchläufe aufgezeichnet.</translation>
    </message>
    <message>
        <source>FINISHED</source>
        <translation>BEENDET</translation>
    </message>
    <message>
        <source>SCREEN</source>
        <translation>BILDSCHIRM</translation>
    </message>
    <message>
        <source>SERIAL</source>
        <translation>SERIENNUMMER</translation>
    </message>
    <message>
        <source>APK</source>
        <translation>APK</translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation>ERGEBNIS</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>failed: </source>
        <translation>fehlgeschlagen: </translation>
    </message>
    <message>
        <source>pending</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>running</source>
        <translation>läuft</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>no such APK file: %1</source>
        <translation>APK-Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>not a readable file: %1</source>
        <translation>keine lesbare Datei: %1</translation>
    </message>
    <message>
        <source>not an .apk file: %1</source>
        <translation>keine .apk-Datei: %1</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to 64</source>
        <translation>--jobs braucht eine ganze Zahl von 1 bis 64</translation>
    </message>
    <message>
        <source>a pairing code is the 6 digits shown on the screen</source>
        <translation>der Kopplungscode besteht aus den 6 Ziffern, die der Bildschirm anzeigt</translation>
    </message>
    <message>
        <source>give SCREEN-IDs, --all, or --pair-address and/or --connect-address</source>
        <translation>geben Sie SCREEN-IDs an, --all oder --pair-address und/oder --connect-address</translation>
    </message>
    <message>
        <source>--all sets up attached screens, which need no --code</source>
        <translation>--all richtet angeschlossene Bildschirme ein, die keinen --code brauchen</translation>
    </message>
    <message>
        <source>with several screens, give each its code as SCREEN-ID=CODE</source>
        <translation>bei mehreren Bildschirmen geben Sie jedem seinen Code als SCREEN-ID=CODE</translation>
    </message>
    <message>
        <source>screen %1: %2</source>
        <translation>Bildschirm %1: %2</translation>
    </message>
    <message>
        <source>empty SCREEN-ID in %1</source>
        <translation>leere SCREEN-ID in %1</translation>
    </message>
    <message>
        <source>screen %1 is named twice</source>
        <translation>Bildschirm %1 ist doppelt genannt</translation>
    </message>
    <message>
        <source>no screen is attached by USB or connected over Wi-Fi</source>
        <translation>kein Bildschirm ist per USB angeschlossen oder über WLAN verbunden</translation>
    </message>
    <message>
        <source>unknown screen: %1 (see tessary-setup list)</source>
        <translation>unbekannter Bildschirm: %1 (siehe tessary-setup list)</translation>
    </message>
    <message>
        <source>screen %1 is waiting to pair: give its 6-digit code as %1=CODE or with --code</source>
        <translation>Bildschirm %1 wartet auf die Kopplung: geben Sie seinen 6-stelligen Code als %1=CODE oder mit --code an</translation>
    </message>
    <message>
        <source>pair-qr takes no SCREEN-ID</source>
        <translation>pair-qr nimmt keine SCREEN-ID</translation>
    </message>
    <message>
        <source>--timeout needs a whole number of seconds from 1 to 86400</source>
        <translation>--timeout braucht eine ganze Zahl von Sekunden von 1 bis 86400</translation>
    </message>
    <message>
        <source>On the screen: Settings → Developer options → Wireless debugging → Pair device with QR code, then scan this code.</source>
        <translation>Auf dem Bildschirm: Einstellungen → Entwickleroptionen → Kabelloses Debugging → Gerät über QR-Code koppeln, dann diesen Code scannen.</translation>
    </message>
    <message>
        <source>Interrupted before a screen scanned the code.</source>
        <translation>Abgebrochen, bevor ein Bildschirm den Code gescannt hat.</translation>
    </message>
    <message>
        <source>No screen scanned the code within %1 s.</source>
        <translation>Kein Bildschirm hat den Code innerhalb von %1 s gescannt.</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the report: </source>
        <translation>Der Bericht konnte nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>Print JSON on standard output instead of text.</source>
        <translation>JSON statt Text auf der Standardausgabe ausgeben.</translation>
    </message>
    <message>
        <source>history: print RFC 4180 CSV with a header row.</source>
        <translation>history: CSV nach RFC 4180 mit Kopfzeile ausgeben.</translation>
    </message>
    <message>
        <source>The pairing code shown on the screen.</source>
        <translation>Der Kopplungscode, den der Bildschirm anzeigt.</translation>
    </message>
    <message>
        <source>The screen&apos;s pairing IP and port.</source>
        <translation>IP-Adresse und Port des Bildschirms für die Kopplung.</translation>
    </message>
    <message>
        <source>The IP and port under Wireless debugging.</source>
        <translation>IP-Adresse und Port unter „Kabelloses Debugging“.</translation>
    </message>
    <message>
        <source>setup: every screen attached by USB or connected over Wi-Fi.</source>
        <translation>setup: jeder per USB angeschlossene oder über WLAN verbundene Bildschirm.</translation>
    </message>
    <message>
        <source>setup: screens set up at the same time (default: the preference, 4).</source>
        <translation>setup: Bildschirme, die gleichzeitig eingerichtet werden (Standard: die Einstellung, 4).</translation>
    </message>
    <message>
        <source>Install this APK file instead of the published build.</source>
        <translation>Diese APK-Datei statt des veröffentlichten Builds installieren.</translation>
    </message>
    <message>
        <source>Halvex server for this run only (not stored).</source>
        <translation>Halvex-Server nur für diesen Durchlauf (wird nicht gespeichert).</translation>
    </message>
    <message>
        <source>pair-qr: seconds to wait for a scan (default 180).</source>
        <translation>pair-qr: Sekunden, die auf einen Scan gewartet wird (Standard 180).</translation>
    </message>
    <message>
        <source>Screen ids that begin with &apos;-&apos; go after &apos;--&apos;: tessary-setup setup -- ID</source>
        <translation>Bildschirm-IDs, die mit &apos;-&apos; beginnen, stehen nach &apos;--&apos;: tessary-setup setup -- ID</translation>
    </message>
    <message>
        <source>options go after the command, as in: tessary-setup setup %1</source>
        <translation>Optionen stehen nach dem Befehl, etwa so: tessary-setup setup %1</translation>
    </message>
    <message>
        <source>%1 does not take --%2</source>
        <translation>%1 nimmt kein --%2</translation>
    </message>
    <message>
        <source>history takes no arguments</source>
        <translation>history nimmt keine Argumente</translation>
    </message>
    <message>
        <source>give --json or --csv, not both</source>
        <translation>geben Sie --json oder --csv an, nicht beides</translation>
    </message>
    <message>
        <source>list takes no arguments</source>
        <translation>list nimmt keine Argumente</translation>
    </message>
    <message>
        <source>interrupted while looking for screens</source>
        <translation>unterbrochen bei der Suche nach Bildschirmen</translation>
    </message>
    <message>
        <source>interrupted before the set-up began</source>
        <translation>unterbrochen, bevor die Einrichtung begann</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>the new key is %1; to trust it: tessary-setup setup --accept-signer %2 ...</source>
        <translation>der neue Schlüssel ist %1; um ihm zu vertrauen: tessary-setup setup --accept-signer %2 ...</translation>
    </message>
    <message>
        <source>%1 is already trusted for %2</source>
        <translation>%1 ist für %2 bereits vertrauenswürdig</translation>
    </message>
    <message>
        <source>trusting %1 for %2 from now on, in place of %3</source>
        <translation>%1 ist für %2 ab jetzt vertrauenswürdig, anstelle von %3</translation>
    </message>
    <message>
        <source>trusting %1 for %2 from now on</source>
        <translation>%1 ist für %2 ab jetzt vertrauenswürdig</translation>
    </message>
    <message>
        <source>--accept-signer needs the new key&apos;s whole SHA-256: 64 hex digits, with or without colons</source>
        <translation>--accept-signer braucht die ganze SHA-256 des neuen Schlüssels: 64 Hex-Ziffern, mit oder ohne Doppelpunkte</translation>
    </message>
    <message>
        <source>--accept-signer is for the published build; a local --apk is not held to a signer</source>
        <translation>--accept-signer gilt für den veröffentlichten Build; eine lokale --apk ist an keinen Signierer gebunden</translation>
    </message>
    <message>
        <source>Trust the key with this SHA-256 (64 hex digits, colons allowed) for the server&apos;s published builds from now on (stored).</source>
        <translation>Dem Schlüssel mit dieser SHA-256 (64 Hex-Ziffern, Doppelpunkte erlaubt) für die veröffentlichten Builds des Servers ab jetzt vertrauen (wird gespeichert).</translation>
    </message>
    <message>
        <source>inspect takes one APK file</source>
        <translation>inspect nimmt genau eine APK-Datei</translation>
    </message>
    <message>
        <source>Enrollment QR code</source>
        <translation>QR-Code zur Registrierung</translation>
    </message>
    <message>
        <source>made, without Wi-Fi</source>
        <translation>erstellt, ohne WLAN</translation>
    </message>
    <message>
        <source>made for Wi-Fi %1</source>
        <translation>erstellt für WLAN %1</translation>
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
        <translation>Macht Android-Bildschirme zu Tessary-Kiosken. Ohne Befehl öffnet sich das Fenster.

Befehle:
  list [--json]                     Bildschirme über USB und WLAN finden und ausgeben
  setup SCREEN-ID[=CODE] ...        die genannten Bildschirme einrichten, --jobs zugleich (CODE:
                                    6-stelliger Kopplungscode eines Bildschirms, der wartet)
  setup --all                       jeden per USB angeschlossenen oder verbundenen
                                    Bildschirm einrichten
  setup --pair-address HOST:PORT [--code CODE] [--connect-address HOST:PORT]
                                    einen Bildschirm über seine Adressen einrichten
  pair-qr [--timeout SECONDS]       einen QR-Code zum Scannen zeigen, dann den Bildschirm
                                    einrichten
  history [--json | --csv]          die auf diesem Computer aufgezeichneten Durchläufe
  inspect FILE.apk [--json]         was eine APK ist, wer sie signiert hat und ob sie
                                    Geräteeigentümer werden kann (Exit 0 ja, 1 nein)
%1
setup, pair-qr und enroll-qr verwenden den veröffentlichten Build des Halvex-Servers,
außer mit --apk. Ein veröffentlichter Build, der mit einem anderen Schlüssel signiert ist als dem,
dem für seinen Server vertraut wird, wird vor der Installation abgelehnt; --accept-signer
DIGEST vertraut diesem Schlüssel für den Server ab dann.
Eine Bildschirm-ID, die mit &apos;-&apos; beginnt, steht nach &apos;--&apos;:
tessary-setup setup -- ID
Strg+C (SIGINT), SIGTERM, SIGHUP, SIGQUIT oder SIGUSR1 bricht alle Durchläufe ab und
gibt die Berichte trotzdem aus.
Exit-Status: 0 alle Durchläufe erfolgreich, 1 ein Durchlauf oder die Auflistung ist
fehlgeschlagen oder der Bericht konnte nicht geschrieben werden, 2 Aufruffehler oder
unbekannter Bildschirm, 130 abgebrochen.</translation>
    </message>
    <message>
        <source>list, setup, pair-qr, enroll-qr, history or inspect</source>
        <translation>list, setup, pair-qr, enroll-qr, history oder inspect</translation>
    </message>
    <message>
        <source>missing command (list, setup, pair-qr, enroll-qr, history or inspect); see --help</source>
        <translation>Befehl fehlt (list, setup, pair-qr, enroll-qr, history oder inspect); siehe --help</translation>
    </message>
    <message>
        <source>unknown command: %1 (list, setup, pair-qr, enroll-qr, history or inspect)</source>
        <translation>unbekannter Befehl: %1 (list, setup, pair-qr, enroll-qr, history oder inspect)</translation>
    </message>
</context>
<context>
    <name>Discovery</name>
    <message>
        <source>adb exited with status %1</source>
        <translation>adb wurde mit Status %1 beendet</translation>
    </message>
    <message>
        <source>adb did not answer within %1 s</source>
        <translation>adb hat nicht innerhalb von %1 s geantwortet</translation>
    </message>
    <message>
        <source>adb could not list the screens: %1. The list shows what it last saw.</source>
        <translation>adb konnte die Bildschirme nicht auflisten: %1. Die Liste zeigt, was zuletzt gefunden wurde.</translation>
    </message>
</context>
<context>
    <name>EnrollQrCommand</name>
    <message>
        <source>Wi-Fi password for %1: </source>
        <translation>WLAN-Passwort für %1: </translation>
    </message>
    <message>
        <source>--%1 needs --wifi</source>
        <translation>--%1 braucht --wifi</translation>
    </message>
    <message>
        <source>--wifi needs the network&apos;s name</source>
        <translation>--wifi braucht den Namen des Netzes</translation>
    </message>
    <message>
        <source>--wifi-security is one of WPA, WEP, NONE or EAP</source>
        <translation>--wifi-security ist WPA, WEP, NONE oder EAP</translation>
    </message>
    <message>
        <source>the password of Wi-Fi %1 goes on standard input (%2)</source>
        <translation>das Passwort des WLANs %1 kommt über die Standardeingabe (%2)</translation>
    </message>
    <message>
        <source>enroll-qr: where screens download the --apk file from (http or https).</source>
        <translation>enroll-qr: woher die Bildschirme die --apk-Datei laden (http oder https).</translation>
    </message>
    <message>
        <source>enroll-qr: the Wi-Fi screens join to download the app (password on stdin).</source>
        <translation>enroll-qr: das WLAN, über das die Bildschirme die App laden (Passwort über stdin).</translation>
    </message>
    <message>
        <source>enroll-qr: WPA (default), WEP, NONE or EAP.</source>
        <translation>enroll-qr: WPA (Standard), WEP, NONE oder EAP.</translation>
    </message>
    <message>
        <source>enroll-qr: the Wi-Fi doesn&apos;t announce its name.</source>
        <translation>enroll-qr: das WLAN sendet seinen Namen nicht.</translation>
    </message>
    <message>
        <source>enroll-qr: the screens&apos; language, such as de_DE (default: this computer&apos;s).</source>
        <translation>enroll-qr: die Sprache der Bildschirme, etwa de_DE (Standard: die dieses Computers).</translation>
    </message>
    <message>
        <source>enroll-qr: the screens&apos; time zone, such as Europe/Berlin (default: this computer&apos;s).</source>
        <translation>enroll-qr: die Zeitzone der Bildschirme, etwa Europe/Berlin (Standard: die dieses Computers).</translation>
    </message>
    <message>
        <source>enroll-qr: a JSON object handed to the app as its admin extras.</source>
        <translation>enroll-qr: ein JSON-Objekt, das die App als Admin-Extras erhält.</translation>
    </message>
    <message>
        <source>enroll-qr: ask the screens not to encrypt their storage.</source>
        <translation>enroll-qr: die Bildschirme bitten, ihren Speicher nicht zu verschlüsseln.</translation>
    </message>
    <message>
        <source>enroll-qr: keep the screens&apos; system apps enabled.</source>
        <translation>enroll-qr: die System-Apps der Bildschirme aktiviert lassen.</translation>
    </message>
    <message>
        <source>enroll-qr: also save the code as a PNG only you can read.</source>
        <translation>enroll-qr: den Code auch als PNG speichern, das nur Sie lesen können.</translation>
    </message>
    <message>
        <source>  enroll-qr [--apk FILE --apk-url URL | --server URL] [--wifi SSID] ...
                                    show the QR code that enrolls factory-fresh screens
                                    without adb (Wi-Fi password on standard input)
</source>
        <translation>  enroll-qr [--apk FILE --apk-url URL | --server URL] [--wifi SSID] ...
                                    den QR-Code zeigen, der werksneue Bildschirme ohne adb
                                    registriert (WLAN-Passwort über die Standardeingabe)
</translation>
    </message>
    <message>
        <source>enroll-qr takes no arguments</source>
        <translation>enroll-qr nimmt keine Argumente</translation>
    </message>
    <message>
        <source>--apk and --apk-url go together: the file to read and where screens download it</source>
        <translation>--apk und --apk-url gehören zusammen: die zu lesende Datei und woher die Bildschirme sie laden</translation>
    </message>
    <message>
        <source>give --apk with --apk-url, or --server, not both</source>
        <translation>entweder --apk mit --apk-url oder --server, nicht beides</translation>
    </message>
    <message>
        <source>no such APK file: %1</source>
        <translation>keine solche APK-Datei: %1</translation>
    </message>
    <message>
        <source>not a readable file: %1</source>
        <translation>keine lesbare Datei: %1</translation>
    </message>
    <message>
        <source>Getting the published app from %1…</source>
        <translation>Die veröffentlichte App wird von %1 geholt…</translation>
    </message>
    <message>
        <source>interrupted before the QR code was made</source>
        <translation>abgebrochen, bevor der QR-Code erstellt war</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>On each factory-fresh screen: tap the welcome screen six times, scan this code, and wait while it joins the Wi-Fi, downloads Tessary and makes it device owner; it then shows the kiosk.</source>
        <translation>Auf jedem werksneuen Bildschirm: sechsmal auf den Willkommensbildschirm tippen, diesen Code scannen und warten, bis er sich mit dem WLAN verbindet, Tessary lädt und als Geräteinhaber einrichtet; danach zeigt er den Kiosk.</translation>
    </message>
    <message>
        <source>App: %1 %2, signer %3</source>
        <translation>App: %1 %2, Signierer %3</translation>
    </message>
    <message>
        <source>The code holds (Wi-Fi password masked):</source>
        <translation>Der Code enthält (WLAN-Passwort maskiert):</translation>
    </message>
</context>
<context>
    <name>Enrollment</name>
    <message>
        <source>The APK declares no device admin receiver (a receiver with BIND_DEVICE_ADMIN, device_admin meta-data and DEVICE_ADMIN_ENABLED), so Android can&apos;t make it device owner.</source>
        <translation>Die APK deklariert keinen Geräteadministrator-Receiver (einen Receiver mit BIND_DEVICE_ADMIN, device_admin-Metadaten und DEVICE_ADMIN_ENABLED), daher kann Android sie nicht zum Geräteinhaber machen.</translation>
    </message>
    <message>
        <source>The APK has no signer, so there is no checksum for the QR code.</source>
        <translation>Die APK hat keinen Signierer, daher gibt es keine Prüfsumme für den QR-Code.</translation>
    </message>
    <message>
        <source>The APK&apos;s signature doesn&apos;t verify, and Android would refuse it: %1</source>
        <translation>Die Signatur der APK lässt sich nicht bestätigen, und Android würde sie ablehnen: %1</translation>
    </message>
    <message>
        <source>The APK address &quot;%1&quot; is not an absolute http or https address with a host, which is all screens can download from.</source>
        <translation>Die APK-Adresse „%1“ ist keine absolute http- oder https-Adresse mit Host, und nur von solchen können Bildschirme laden.</translation>
    </message>
    <message>
        <source>The APK address holds a user name or password, which would be printed in the QR code for anyone to read. Give an address that screens can download from without signing in.</source>
        <translation>Die APK-Adresse enthält einen Benutzernamen oder ein Passwort, die im QR-Code für alle lesbar wären. Geben Sie eine Adresse an, von der Bildschirme ohne Anmeldung laden können.</translation>
    </message>
    <message>
        <source>The APK has no activity for GET_PROVISIONING_MODE or ADMIN_POLICY_COMPLIANCE: screens with Android 12 or newer refuse it with &quot;Can&apos;t set up device&quot;. Older screens still take it.</source>
        <translation>Die APK hat keine Activity für GET_PROVISIONING_MODE oder ADMIN_POLICY_COMPLIANCE: Bildschirme mit Android 12 oder neuer lehnen sie mit „Gerät kann nicht eingerichtet werden“ („Can&apos;t set up device“) ab. Ältere Bildschirme nehmen sie noch an.</translation>
    </message>
    <message>
        <source>The APK address is http: anyone on the network could swap the download (Android still refuses a file that doesn&apos;t match the signer checksum). https is recommended.</source>
        <translation>Die APK-Adresse ist http: jeder im Netz könnte den Download austauschen (Android lehnt eine Datei, die nicht zur Signierer-Prüfsumme passt, trotzdem ab). https wird empfohlen.</translation>
    </message>
    <message>
        <source>The APK&apos;s admin receiver %1 is not Tessary&apos;s (%2): the screens get that app as device owner.</source>
        <translation>Der Admin-Receiver %1 der APK ist nicht der von Tessary (%2): die Bildschirme erhalten diese App als Geräteinhaber.</translation>
    </message>
    <message>
        <source>The APK is marked test-only: Android&apos;s setup wizard may refuse to install it.</source>
        <translation>Die APK ist als „nur zum Testen“ markiert: der Einrichtungsassistent von Android installiert sie möglicherweise nicht.</translation>
    </message>
    <message>
        <source>EAP networks also need a method and an identity, which this QR code doesn&apos;t carry: screens may fail to join. A WPA network or an open one for the first start is safer.</source>
        <translation>EAP-Netze brauchen außerdem eine Methode und eine Identität, die dieser QR-Code nicht enthält: die Bildschirme können sich womöglich nicht verbinden. Ein WPA-Netz oder ein offenes für den ersten Start ist sicherer.</translation>
    </message>
    <message>
        <source>a locale is a language and country code such as en_US or de_DE</source>
        <translation>eine Sprache ist ein Sprach- und Ländercode wie en_US oder de_DE</translation>
    </message>
    <message>
        <source>a time zone is an IANA name such as Europe/Berlin or America/New_York</source>
        <translation>eine Zeitzone ist ein IANA-Name wie Europe/Berlin oder America/New_York</translation>
    </message>
    <message>
        <source>a Wi-Fi password needs a Wi-Fi name</source>
        <translation>ein WLAN-Passwort braucht einen WLAN-Namen</translation>
    </message>
    <message>
        <source>an open Wi-Fi network has no password</source>
        <translation>ein offenes WLAN hat kein Passwort</translation>
    </message>
    <message>
        <source>a WPA password has 8 to 63 characters</source>
        <translation>ein WPA-Passwort hat 8 bis 63 Zeichen</translation>
    </message>
    <message>
        <source>this Wi-Fi security needs a password</source>
        <translation>diese WLAN-Sicherheit braucht ein Passwort</translation>
    </message>
    <message>
        <source>the admin extras must be one JSON object: %1</source>
        <translation>die Admin-Extras müssen ein einziges JSON-Objekt sein: %1</translation>
    </message>
    <message>
        <source>the admin extras must be one JSON object</source>
        <translation>die Admin-Extras müssen ein einziges JSON-Objekt sein</translation>
    </message>
    <message>
        <source>The QR code&apos;s contents are too large for a QR code. Shorten the admin extras.</source>
        <translation>Der Inhalt ist zu groß für einen QR-Code. Kürzen Sie die Admin-Extras.</translation>
    </message>
</context>
<context>
    <name>EnrollmentApk</name>
    <message>
        <source>The screens download the APK without the Halvex server&apos;s user name and password: the download address must be open to them.</source>
        <translation>Die Bildschirme laden die APK ohne Benutzernamen und Passwort des Halvex-Servers: die Download-Adresse muss für sie offen sein.</translation>
    </message>
    <message>
        <source>The Halvex server published no SHA-256 for this APK, so nothing proves it is the build the server meant. The QR code names the signer of the file downloaded now.</source>
        <translation>Der Halvex-Server hat für diese APK kein SHA-256 veröffentlicht, daher belegt nichts, dass es der gemeinte Build ist. Der QR-Code nennt den Signierer der jetzt geladenen Datei.</translation>
    </message>
</context>
<context>
    <name>EnrollmentDialog</name>
    <message>
        <source>Enroll new screens with a QR code</source>
        <translation>Neue Bildschirme per QR-Code registrieren</translation>
    </message>
    <message>
        <source>On each screen:
1. Factory reset it (or take it new out of the box).
2. On the first welcome screen, tap the same spot six times: a QR reader opens (on Android 8 and older it first asks for Wi-Fi to download one).
3. Scan this code.
4. Wait: it joins the Wi-Fi, downloads Tessary, makes it device owner and then shows the kiosk.</source>
        <translation>Auf jedem Bildschirm:
1. Auf Werkseinstellungen zurücksetzen (oder neu aus der Verpackung nehmen).
2. Auf dem ersten Willkommensbildschirm sechsmal auf dieselbe Stelle tippen: ein QR-Leser öffnet sich (unter Android 8 und älter fragt er zuerst nach WLAN, um einen zu laden).
3. Diesen Code scannen.
4. Warten: der Bildschirm verbindet sich mit dem WLAN, lädt Tessary, macht es zum Geräteinhaber und zeigt dann den Kiosk.</translation>
    </message>
    <message>
        <source>Download address:</source>
        <translation>Download-Adresse:</translation>
    </message>
    <message>
        <source>Hidden network</source>
        <translation>Verborgenes Netz</translation>
    </message>
    <message>
        <source>Remember the password in the desktop&apos;s secret store</source>
        <translation>Passwort im Schlüsselbund des Desktops merken</translation>
    </message>
    <message>
        <source>Leave the screens&apos; system apps enabled</source>
        <translation>System-Apps der Bildschirme aktiviert lassen</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Save as PNG…</source>
        <translation>Als PNG speichern…</translation>
    </message>
    <message>
        <source>Address the screens download the APK from</source>
        <translation>Adresse, von der die Bildschirme die APK laden</translation>
    </message>
    <message>
        <source>Wi-Fi name</source>
        <translation>WLAN-Name</translation>
    </message>
    <message>
        <source>none: the screen joins a network itself</source>
        <translation>keiner: der Bildschirm verbindet sich selbst</translation>
    </message>
    <message>
        <source>Wi-Fi name:</source>
        <translation>WLAN-Name:</translation>
    </message>
    <message>
        <source>WPA/WPA2/WPA3 Personal</source>
        <translation>WPA/WPA2/WPA3 Personal</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>Open (no password)</source>
        <translation>Offen (kein Passwort)</translation>
    </message>
    <message>
        <source>EAP (Enterprise)</source>
        <translation>EAP (Enterprise)</translation>
    </message>
    <message>
        <source>Wi-Fi security</source>
        <translation>WLAN-Sicherheit</translation>
    </message>
    <message>
        <source>Security:</source>
        <translation>Sicherheit:</translation>
    </message>
    <message>
        <source>Wi-Fi password</source>
        <translation>WLAN-Passwort</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Language of the screens</source>
        <translation>Sprache der Bildschirme</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Time zone of the screens</source>
        <translation>Zeitzone der Bildschirme</translation>
    </message>
    <message>
        <source>Time zone:</source>
        <translation>Zeitzone:</translation>
    </message>
    <message>
        <source>What the code holds (password masked)</source>
        <translation>Was der Code enthält (Passwort maskiert)</translation>
    </message>
    <message>
        <source>What the code holds</source>
        <translation>Was der Code enthält</translation>
    </message>
    <message>
        <source>Enrollment QR code</source>
        <translation>QR-Code zur Registrierung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>App: the local APK %1, which the screens download from the address below.</source>
        <translation>App: die lokale APK %1, die die Bildschirme von der Adresse unten laden.</translation>
    </message>
    <message>
        <source>App: the build %1 publishes, downloaded and checked now.</source>
        <translation>App: der Build, den %1 veröffentlicht, jetzt geladen und geprüft.</translation>
    </message>
    <message>
        <source>Reading the APK…</source>
        <translation>Die APK wird gelesen…</translation>
    </message>
    <message>
        <source>Wi-Fi: %1</source>
        <translation>WLAN: %1</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Sprache: %1</translation>
    </message>
    <message>
        <source>Time zone: %1</source>
        <translation>Zeitzone: %1</translation>
    </message>
    <message>
        <source>Type the address the screens download the APK from.</source>
        <translation>Geben Sie die Adresse ein, von der die Bildschirme die APK laden.</translation>
    </message>
    <message>
        <source>%1 %2, signer %3</source>
        <translation>%1 %2, Signierer %3</translation>
    </message>
    <message>
        <source>Couldn&apos;t save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Saved to %1, readable by you only: it holds the Wi-Fi password.</source>
        <translation>Gespeichert in %1, nur für Sie lesbar: die Datei enthält das WLAN-Passwort.</translation>
    </message>
    <message>
        <source>Save the enrollment QR code</source>
        <translation>QR-Code zur Registrierung speichern</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Could not create the folder of %1: %2</source>
        <translation>Der Ordner für %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>%1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>HistorySheet</name>
    <message>
        <source>Set up</source>
        <translation>Eingerichtet</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t save %1: %2. Choose another folder.</source>
        <translation>%1 konnte nicht gespeichert werden: %2. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert unter %1</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Als CSV exportieren…</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Filter by screen, serial number, model, result…</source>
        <translation>Nach Bildschirm, Seriennummer, Modell, Ergebnis filtern…</translation>
    </message>
    <message>
        <source>Filter history</source>
        <translation>Verlauf filtern</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Durchläufe</translation>
    </message>
    <message>
        <source>Log of the selected run</source>
        <translation>Protokoll des ausgewählten Durchlaufs</translation>
    </message>
    <message>
        <source>Save the rows shown as a CSV file</source>
        <translation>Die angezeigten Zeilen als CSV-Datei speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Export history</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>No screen has been set up on this computer yet.</source>
        <translation>Auf diesem Computer wurde noch kein Bildschirm eingerichtet.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Android</source>
        <translation>Android</translation>
    </message>
    <message>
        <source>APK version</source>
        <translation>APK-Version</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line of %1 was skipped.</source>
        <translation>
            <numerusform>%n beschädigte Zeile in %1 wurde übersprungen.</numerusform>
            <numerusform>%n beschädigte Zeilen in %1 wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged lines of %1 were skipped.</source>
        <translation>
            <numerusform>%n beschädigte Zeile in %1 wurde übersprungen.</numerusform>
            <numerusform>%n beschädigte Zeilen in %1 wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>QR code made, without Wi-Fi</source>
        <translation>QR-Code erstellt, ohne WLAN</translation>
    </message>
    <message>
        <source>QR code made for Wi-Fi %1</source>
        <translation>QR-Code erstellt für WLAN %1</translation>
    </message>
    <message>
        <source>Enrollment QR code</source>
        <translation>QR-Code zur Registrierung</translation>
    </message>
</context>
<context>
    <name>Identify</name>
    <message>
        <source>The screen shows a notification &quot;Tessary Setup&quot; with its name.</source>
        <translation>Der Bildschirm zeigt eine Benachrichtigung „Tessary Setup“ mit seinem Namen.</translation>
    </message>
    <message>
        <source>This screen&apos;s Android cannot show a notification from here; its display was woken instead.</source>
        <translation>Das Android dieses Bildschirms kann von hier aus keine Benachrichtigung anzeigen; stattdessen wurde seine Anzeige aufgeweckt.</translation>
    </message>
    <message>
        <source>The screen did not answer. Check that it is still connected, then try Identify again.</source>
        <translation>Der Bildschirm hat nicht geantwortet. Prüfen Sie, ob er noch verbunden ist, und versuchen Sie „Identifizieren“ erneut.</translation>
    </message>
    <message>
        <source>The screen did not show itself. adb answered: %1</source>
        <translation>Der Bildschirm hat sich nicht gezeigt. adb antwortete: %1</translation>
    </message>
</context>
<context>
    <name>InspectCommand</name>
    <message>
        <source>no such APK file: %1</source>
        <translation>APK-Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>not a readable file: %1</source>
        <translation>keine lesbare Datei: %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>InstructionsBox</name>
    <message>
        <source>On each screen, once:</source>
        <translation>Auf jedem Bildschirm einmalig:</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>1. Settings → About → tap **Build number** 7 times.</source>
        <translation>1. Einstellungen → Über das Gerät → 7-mal auf **Build-Nummer** tippen.</translation>
    </message>
    <message>
        <source>2. Settings → Developer options → turn on **Wireless debugging**.</source>
        <translation>2. Einstellungen → Entwickleroptionen → **Kabelloses Debugging** einschalten.</translation>
    </message>
    <message>
        <source>3. Tap **Pair device with pairing code** and leave it open.</source>
        <translation>3. Auf **Gerät über Kopplungscode koppeln** tippen und geöffnet lassen.</translation>
    </message>
    <message>
        <source>4. Make sure no account is signed in on the screen.</source>
        <translation>4. Sicherstellen, dass auf dem Bildschirm kein Konto angemeldet ist.</translation>
    </message>
    <message>
        <source>The screen appears below. Click **Set up** and type its 6-digit code.</source>
        <translation>Der Bildschirm erscheint unten. Klicken Sie auf **Einrichten** und geben Sie seinen 6-stelligen Code ein.</translation>
    </message>
    <message>
        <source>Show how to prepare a screen</source>
        <translation>Anleitung zum Vorbereiten eines Bildschirms einblenden</translation>
    </message>
    <message>
        <source>Hide how to prepare a screen</source>
        <translation>Anleitung zum Vorbereiten eines Bildschirms ausblenden</translation>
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
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Verlauf…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Screens</source>
        <translation>&amp;Bildschirme</translation>
    </message>
    <message>
        <source>Enter IP address manually…</source>
        <translation>IP-Adresse manuell eingeben…</translation>
    </message>
    <message>
        <source>Pair with QR code…</source>
        <translation>Über QR-Code koppeln…</translation>
    </message>
    <message numerus="yes">
        <source>Quit and stop setting up %n screen(s)?</source>
        <translation>
            <numerusform>Beenden und die Einrichtung von %n Bildschirm abbrechen?</numerusform>
            <numerusform>Beenden und die Einrichtung von %n Bildschirmen abbrechen?</numerusform>
        </translation>
    </message>
    <message>
        <source>A screen left partly set up can be set up again later.</source>
        <translation>Ein teilweise eingerichteter Bildschirm kann später erneut eingerichtet werden.</translation>
    </message>
    <message>
        <source>Stop set-up and quit</source>
        <translation>Einrichtung abbrechen und beenden</translation>
    </message>
    <message>
        <source>Enroll new screens with a QR code…</source>
        <translation>Neue Bildschirme per QR-Code registrieren…</translation>
    </message>
</context>
<context>
    <name>ManualEntry</name>
    <message>
        <source>Enter an address as IP:port, for example 192.168.1.50:37001.</source>
        <translation>Geben Sie eine Adresse als IP:Port ein, zum Beispiel 192.168.1.50:37001.</translation>
    </message>
    <message>
        <source>Put the port after the bracketed IPv6 address, as [address]:port.</source>
        <translation>Setzen Sie den Port hinter die IPv6-Adresse in eckigen Klammern, als [Adresse]:Port.</translation>
    </message>
    <message>
        <source>Add the port after a colon, as IP:port.</source>
        <translation>Ergänzen Sie den Port nach einem Doppelpunkt, als IP:Port.</translation>
    </message>
    <message>
        <source>Put an IPv6 address in brackets, as [address]:port.</source>
        <translation>Setzen Sie eine IPv6-Adresse in eckige Klammern, als [Adresse]:Port.</translation>
    </message>
    <message>
        <source>The address needs a host before the colon.</source>
        <translation>Vor dem Doppelpunkt fehlt der Host.</translation>
    </message>
    <message>
        <source>The host can&apos;t contain spaces.</source>
        <translation>Der Host darf keine Leerzeichen enthalten.</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein.</translation>
    </message>
</context>
<context>
    <name>ManualSheet</name>
    <message>
        <source>Type the 6-digit pairing code shown on the screen.</source>
        <translation>Geben Sie den 6-stelligen Kopplungscode ein, den der Bildschirm anzeigt.</translation>
    </message>
    <message>
        <source>Set up</source>
        <translation>Einrichten</translation>
    </message>
    <message>
        <source>Enter the screen&apos;s details</source>
        <translation>Angaben zum Bildschirm eingeben</translation>
    </message>
    <message>
        <source>Use this if the screen doesn&apos;t appear automatically (some networks block discovery).</source>
        <translation>Verwenden Sie dies, wenn der Bildschirm nicht automatisch erscheint (manche Netzwerke verhindern das Auffinden).</translation>
    </message>
    <message>
        <source>Pairing IP &amp; port</source>
        <translation>IP-Adresse und Port für die Kopplung</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>Kopplungscode</translation>
    </message>
    <message>
        <source>IP address &amp; port</source>
        <translation>IP-Adresse und Port</translation>
    </message>
    <message>
        <source>192.168.1.50:41567 (under Wireless debugging)</source>
        <translation>192.168.1.50:41567 (unter „Kabelloses Debugging“)</translation>
    </message>
    <message>
        <source>%1 problem</source>
        <translation>Problem bei %1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>this Mac</source>
        <translation>dieser Mac</translation>
    </message>
    <message>
        <source>this computer</source>
        <translation>dieser Computer</translation>
    </message>
    <message>
        <source>This adb can&apos;t find or pair screens over Wi-Fi. Install Android platform-tools 31 or newer and point ANDROID_HOME at it.</source>
        <translation>Dieses adb kann Bildschirme über WLAN weder finden noch koppeln. Installieren Sie die Android-platform-tools 31 oder neuer und lassen Sie ANDROID_HOME darauf zeigen.</translation>
    </message>
    <message>
        <source> Or install Debian&apos;s newer adb, which can pair: add bookworm-backports to the apt sources, then sudo apt install -t bookworm-backports adb</source>
        <translation> Oder installieren Sie das neuere adb von Debian, das koppeln kann: Fügen Sie bookworm-backports zu den apt-Quellen hinzu, dann sudo apt install -t bookworm-backports adb</translation>
    </message>
    <message>
        <source> Or install Debian&apos;s newer adb, which can pair: sudo apt install adb</source>
        <translation> Oder installieren Sie das neuere adb von Debian, das koppeln kann: sudo apt install adb</translation>
    </message>
    <message>
        <source>Couldn&apos;t connect to %1. Make sure Wireless debugging is still on. If %2 hasn&apos;t paired with this screen before, tap &quot;Pair device with pairing code&quot; on the screen, then click Set up again.</source>
        <translation>Keine Verbindung zu %1. Achten Sie darauf, dass „Kabelloses Debugging“ noch eingeschaltet ist. Wenn %2 noch nie mit diesem Bildschirm gekoppelt war, tippen Sie auf dem Bildschirm auf „Gerät über Kopplungscode koppeln“ und klicken Sie dann erneut auf „Einrichten“.</translation>
    </message>
    <message numerus="yes">
        <source>%n account is signed in on this screen. Android only allows a device owner when no accounts exist. Remove them in Settings → Accounts (or factory reset and skip sign-in), then try again.</source>
        <translation>
            <numerusform>Auf diesem Bildschirm ist %n Konto angemeldet. Android erlaubt einen Geräteinhaber nur, wenn kein Konto vorhanden ist. Entfernen Sie es unter Einstellungen → Konten (oder setzen Sie den Bildschirm auf die Werkseinstellungen zurück und überspringen Sie die Anmeldung) und versuchen Sie es dann erneut.</numerusform>
            <numerusform>Auf diesem Bildschirm sind %n Konten angemeldet. Android erlaubt einen Geräteinhaber nur, wenn kein Konto vorhanden ist. Entfernen Sie sie unter Einstellungen → Konten (oder setzen Sie den Bildschirm auf die Werkseinstellungen zurück und überspringen Sie die Anmeldung) und versuchen Sie es dann erneut.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n accounts are signed in on this screen. Android only allows a device owner when no accounts exist. Remove them in Settings → Accounts (or factory reset and skip sign-in), then try again.</source>
        <translation>
            <numerusform>Auf diesem Bildschirm ist %n Konto angemeldet. Android erlaubt einen Geräteinhaber nur, wenn kein Konto vorhanden ist. Entfernen Sie es unter Einstellungen → Konten (oder setzen Sie den Bildschirm auf die Werkseinstellungen zurück und überspringen Sie die Anmeldung) und versuchen Sie es dann erneut.</numerusform>
            <numerusform>Auf diesem Bildschirm sind %n Konten angemeldet. Android erlaubt einen Geräteinhaber nur, wenn kein Konto vorhanden ist. Entfernen Sie sie unter Einstellungen → Konten (oder setzen Sie den Bildschirm auf die Werkseinstellungen zurück und überspringen Sie die Anmeldung) und versuchen Sie es dann erneut.</numerusform>
        </translation>
    </message>
    <message>
        <source>The APK file %1 can&apos;t be read any more. Choose it again, then click Set up.</source>
        <translation>Die APK-Datei %1 kann nicht mehr gelesen werden. Wählen Sie sie erneut aus und klicken Sie dann auf „Einrichten“.</translation>
    </message>
    <message>
        <source>%1 is not an executable file. Choose the adb program inside Android platform-tools (platform-tools/adb).</source>
        <translation>%1 ist keine ausführbare Datei. Wählen Sie das Programm adb in den Android-platform-tools (platform-tools/adb).</translation>
    </message>
    <message>
        <source>Couldn&apos;t read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Done. Tessary is installed, locked in as device owner, and will update silently from Halvex. Pair it in Halvex with the code it shows.</source>
        <translation>Fertig. Tessary ist installiert, als Geräteinhaber fest eingerichtet und aktualisiert sich unbemerkt über Halvex. Koppeln Sie es in Halvex mit dem Code, den es anzeigt.</translation>
    </message>
    <message>
        <source>This adb can pair but can&apos;t find screens on the network, and the Avahi service isn&apos;t running. Start it (sudo systemctl enable --now avahi-daemon), or enter the screen&apos;s addresses with Enter IP address manually.</source>
        <translation>Dieses adb kann koppeln, aber keine Bildschirme im Netzwerk finden, und der Avahi-Dienst läuft nicht. Starten Sie ihn (sudo systemctl enable --now avahi-daemon) oder geben Sie die Adressen des Bildschirms über „IP-Adresse manuell eingeben“ ein.</translation>
    </message>
    <message>
        <source>Pairing failed. Check the 6-digit code and that the pairing dialog is still open on the screen.</source>
        <translation>Kopplung fehlgeschlagen. Prüfen Sie den 6-stelligen Code und ob der Kopplungsdialog auf dem Bildschirm noch geöffnet ist.</translation>
    </message>
    <message>
        <source>Couldn&apos;t find the screen&apos;s Wireless debugging port. Enter the IP address &amp; port shown under Wireless debugging.</source>
        <translation>Der Port für „Kabelloses Debugging“ des Bildschirms wurde nicht gefunden. Geben Sie die IP-Adresse und den Port ein, die unter „Kabelloses Debugging“ angezeigt werden.</translation>
    </message>
    <message>
        <source>Another app is already device owner on this screen (often the screen maker&apos;s management app). Remove it or factory reset the screen first.</source>
        <translation>Auf diesem Bildschirm ist bereits eine andere App Geräteinhaber (oft die Verwaltungs-App des Herstellers). Entfernen Sie sie oder setzen Sie den Bildschirm zuerst auf die Werkseinstellungen zurück.</translation>
    </message>
    <message>
        <source>This screen has more than one user or profile (for example a work profile or Secure Folder). Android only allows a device owner when there is a single user. Remove the others in Settings → System → Multiple users (or factory reset), then try again.</source>
        <translation>Dieser Bildschirm hat mehr als einen Nutzer oder ein weiteres Profil (zum Beispiel ein Arbeitsprofil oder einen Sicheren Ordner). Android erlaubt einen Geräteinhaber nur, wenn es einen einzigen Nutzer gibt. Entfernen Sie die anderen unter Einstellungen → System → Mehrere Nutzer (oder setzen Sie ihn auf die Werkseinstellungen zurück) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>A newer Tessary is already installed; keeping it.</source>
        <translation>Eine neuere Version von Tessary ist bereits installiert; sie bleibt erhalten.</translation>
    </message>
    <message>
        <source>The Tessary already on the screen was signed with a different key. Uninstall it on the screen, then try again.</source>
        <translation>Das Tessary auf dem Bildschirm wurde mit einem anderen Schlüssel signiert. Deinstallieren Sie es auf dem Bildschirm und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Install failed. See the log for details.</source>
        <translation>Installation fehlgeschlagen. Details finden Sie im Protokoll.</translation>
    </message>
    <message>
        <source>Android says the screen is already set up or has accounts. Factory reset it, skip every sign-in, and run this again.</source>
        <translation>Laut Android ist der Bildschirm bereits eingerichtet oder hat Konten. Setzen Sie ihn auf die Werkseinstellungen zurück, überspringen Sie jede Anmeldung und starten Sie die Einrichtung erneut.</translation>
    </message>
    <message>
        <source>Android refused. See the log for the exact reason.</source>
        <translation>Android hat abgelehnt. Den genauen Grund finden Sie im Protokoll.</translation>
    </message>
    <message>
        <source>Tessary is not listed as device owner. See the log.</source>
        <translation>Tessary ist nicht als Geräteinhaber eingetragen. Siehe Protokoll.</translation>
    </message>
    <message>
        <source>Choose an APK file first.</source>
        <translation>Wählen Sie zuerst eine APK-Datei aus.</translation>
    </message>
    <message>
        <source>The Halvex server stopped answering.</source>
        <translation>Der Halvex-Server antwortet nicht mehr.</translation>
    </message>
    <message>
        <source>The server gave an unencrypted download address for the app.</source>
        <translation>Der Server hat eine unverschlüsselte Download-Adresse für die App angegeben.</translation>
    </message>
    <message>
        <source>The Halvex server sent a damaged compressed answer.</source>
        <translation>Der Halvex-Server hat eine beschädigte komprimierte Antwort gesendet.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Downloaded file failed its integrity check</source>
        <translation>Die heruntergeladene Datei hat die Integritätsprüfung nicht bestanden</translation>
    </message>
    <message>
        <source>The screen didn&apos;t answer the pairing request. Check that it is on the same network as this computer and that its pairing dialog is still open, then try again.</source>
        <translation>Der Bildschirm hat auf die Kopplungsanfrage nicht geantwortet. Prüfen Sie, ob er im selben Netzwerk wie dieser Computer ist und sein Kopplungsdialog noch geöffnet ist, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Allow USB debugging on the screen (tap Allow in the dialog it shows), then click Set up again.</source>
        <translation>Erlauben Sie USB-Debugging auf dem Bildschirm (tippen Sie im angezeigten Dialog auf „Zulassen“) und klicken Sie dann erneut auf „Einrichten“.</translation>
    </message>
    <message>
        <source>Couldn&apos;t turn off the Play Protect prompt. See the log for details.</source>
        <translation>Die Play Protect-Abfrage konnte nicht ausgeschaltet werden. Details finden Sie im Protokoll.</translation>
    </message>
    <message>
        <source>Start it from the screen&apos;s app list.</source>
        <translation>Starten Sie es über die App-Liste des Bildschirms.</translation>
    </message>
    <message>
        <source>Cancelled. The screen may be partly set up: click Set up to run it again.</source>
        <translation>Abgebrochen. Der Bildschirm ist womöglich nur teilweise eingerichtet: Klicken Sie auf „Einrichten“, um die Einrichtung erneut zu starten.</translation>
    </message>
    <message>
        <source>adb not found</source>
        <translation>adb nicht gefunden</translation>
    </message>
    <message>
        <source>The screen stopped answering (%1). Check its cable or network, then click Set up to run it again.</source>
        <translation>Der Bildschirm antwortet nicht mehr (%1). Prüfen Sie sein Kabel oder sein Netzwerk und klicken Sie dann auf „Einrichten“, um die Einrichtung erneut zu starten.</translation>
    </message>
    <message>
        <source>Nothing answered at %1. The pairing dialog may have closed or its address changed: open Pair device with pairing code on the screen again and use the new address.</source>
        <translation>Unter %1 hat nichts geantwortet. Der Kopplungsdialog wurde womöglich geschlossen oder seine Adresse hat sich geändert: Öffnen Sie auf dem Bildschirm erneut „Gerät über Kopplungscode koppeln“ und verwenden Sie die neue Adresse.</translation>
    </message>
    <message>
        <source> Signed in: %1.</source>
        <translation> Angemeldet: %1.</translation>
    </message>
    <message numerus="yes">
        <source> Signed in: %1 and %n more.</source>
        <translation>
            <numerusform> Angemeldet: %1 und %n weiteres.</numerusform>
            <numerusform> Angemeldet: %1 und %n weitere.</numerusform>
        </translation>
    </message>
    <message>
        <source>Install failed (%1). See the log for details.</source>
        <translation>Installation fehlgeschlagen (%1). Details finden Sie im Protokoll.</translation>
    </message>
    <message>
        <source>Couldn&apos;t download the published app: %1</source>
        <translation>Die veröffentlichte App konnte nicht heruntergeladen werden: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t download the published app from %1: %2</source>
        <translation>Die veröffentlichte App konnte nicht von %1 heruntergeladen werden: %2</translation>
    </message>
    <message>
        <source>Install failed: the screen&apos;s storage is full. Free some space on the screen (uninstall apps it doesn&apos;t need or delete files), then try again.</source>
        <translation>Installation fehlgeschlagen: Der Speicher des Bildschirms ist voll. Schaffen Sie auf dem Bildschirm Platz (deinstallieren Sie nicht benötigte Apps oder löschen Sie Dateien) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The server&apos;s version answer names the app at %1, which is not an http or https address. Only those are downloaded.</source>
        <translation>Die Versionsantwort des Servers nennt für die App %1, keine http- oder https-Adresse. Nur von solchen Adressen wird heruntergeladen.</translation>
    </message>
    <message>
        <source>The Halvex server redirected to %1, which is not an http or https address. Only those are followed.</source>
        <translation>Der Halvex-Server hat nach %1 umgeleitet, keine http- oder https-Adresse. Nur solchen Umleitungen wird gefolgt.</translation>
    </message>
    <message>
        <source>The Halvex server redirected to the unencrypted address %1. From an https server only https addresses are followed.</source>
        <translation>Der Halvex-Server hat an die unverschlüsselte Adresse %1 umgeleitet. Von einem https-Server wird nur https-Adressen gefolgt.</translation>
    </message>
    <message>
        <source>HOME is not set and this account has no home folder, so there is nowhere to keep the history and the downloaded app. Set HOME to your home folder, then start Tessary Setup again.</source>
        <translation>HOME ist nicht gesetzt und dieses Konto hat keinen Persönlichen Ordner, daher gibt es keinen Ort für den Verlauf und die heruntergeladene App. Setzen Sie HOME auf Ihren Persönlichen Ordner und starten Sie Tessary Setup dann erneut.</translation>
    </message>
    <message>
        <source>No Halvex server set: enter its address in Preferences</source>
        <translation>Kein Halvex-Server festgelegt: Geben Sie seine Adresse in den Einstellungen ein</translation>
    </message>
    <message>
        <source>%1; the server published no SHA-256 to check the download against</source>
        <translation>%1; der Server hat keine SHA-256 veröffentlicht, mit der der Download geprüft werden könnte</translation>
    </message>
    <message>
        <source>%1. It is not an APK, or it is damaged.</source>
        <translation>%1. Das ist keine APK, oder sie ist beschädigt.</translation>
    </message>
    <message>
        <source>The app&apos;s signature doesn&apos;t verify: %1</source>
        <translation>Die Signatur der App lässt sich nicht bestätigen: %1</translation>
    </message>
    <message>
        <source>This file is another app: %1. Only Tessary (com.tessary.app) is made device owner.</source>
        <translation>Diese Datei ist eine andere App: %1. Nur Tessary (com.tessary.app) wird Geräteeigentümer.</translation>
    </message>
    <message>
        <source>This build of Tessary can&apos;t become device owner: it has no device-admin receiver %1.</source>
        <translation>Dieser Build von Tessary kann nicht Geräteeigentümer werden: Ihm fehlt der Geräteadministrator-Empfänger %1.</translation>
    </message>
    <message>
        <source>This build of Tessary needs Android %1 or newer; this screen runs Android %2.</source>
        <translation>Dieser Build von Tessary braucht Android %1 oder neuer; auf diesem Bildschirm läuft Android %2.</translation>
    </message>
    <message>
        <source>The published app is signed by a different key than the builds set up before (new %1, trusted %2). If your organization changed its signing key, accept the new key in Preferences or with --accept-signer, then run again.</source>
        <translation>Die veröffentlichte App ist mit einem anderen Schlüssel signiert als die bisher eingerichteten Builds (neu %1, vertraut %2). Wenn Ihre Organisation ihren Signaturschlüssel gewechselt hat, akzeptieren Sie den neuen Schlüssel in den Einstellungen oder mit --accept-signer und starten Sie dann erneut.</translation>
    </message>
    <message>
        <source>Version %1, signer %2</source>
        <translation>Version %1, Signierer %2</translation>
    </message>
    <message>
        <source>%1; a debuggable test-only build, not one for kiosks</source>
        <translation>%1; ein debugfähiger Nur-Test-Build, keiner für Kioske</translation>
    </message>
    <message>
        <source>%1; a test-only build, not one for kiosks</source>
        <translation>%1; ein Nur-Test-Build, keiner für Kioske</translation>
    </message>
    <message>
        <source>%1; a debuggable build, not one for kiosks</source>
        <translation>%1; ein debugfähiger Build, keiner für Kioske</translation>
    </message>
    <message>
        <source>Android 12 and newer refuse it by QR code: it has no activity for %1.</source>
        <translation>Android 12 und neuer lehnen sie per QR-Code ab: Ihr fehlt eine Activity für %1.</translation>
    </message>
    <message>
        <source> Nothing was installed.</source>
        <translation> Es wurde nichts installiert.</translation>
    </message>
</context>
<context>
    <name>NoAdbPanel</name>
    <message>
        <source>adb was not found</source>
        <translation>adb wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Install Android platform-tools 31 or newer (%1), set ANDROID_HOME to the folder that holds platform-tools, and start Tessary Setup again. Or choose the adb program yourself.</source>
        <translation>Installieren Sie die Android-platform-tools 31 oder neuer (%1), setzen Sie ANDROID_HOME auf den Ordner, der platform-tools enthält, und starten Sie Tessary Setup neu. Oder wählen Sie das adb-Programm selbst aus.</translation>
    </message>
    <message>
        <source>Looked in:</source>
        <translation>Gesucht in:</translation>
    </message>
    <message>
        <source>Choose adb…</source>
        <translation>adb auswählen…</translation>
    </message>
    <message>
        <source>Pick the adb program inside Android platform-tools</source>
        <translation>Das Programm adb in den Android-platform-tools auswählen</translation>
    </message>
    <message>
        <source>Choose adb</source>
        <translation>adb auswählen</translation>
    </message>
</context>
<context>
    <name>PairSheet</name>
    <message>
        <source>Pair &amp;&amp; set up</source>
        <translation>Koppeln &amp;&amp; einrichten</translation>
    </message>
    <message>
        <source>Pair with %1</source>
        <translation>Mit %1 koppeln</translation>
    </message>
    <message>
        <source>Type the 6-digit Wi-Fi pairing code shown on the screen.</source>
        <translation>Geben Sie den 6-stelligen WLAN-Kopplungscode ein, den der Bildschirm anzeigt.</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>Kopplungscode</translation>
    </message>
    <message>
        <source>Pair &amp; set up</source>
        <translation>Koppeln &amp; einrichten</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Choose adb…</source>
        <translation>adb auswählen…</translation>
    </message>
    <message>
        <source>Use the one found automatically</source>
        <translation>Das automatisch gefundene verwenden</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>adb</source>
        <translation>adb</translation>
    </message>
    <message>
        <source>adb in use</source>
        <translation>Verwendetes adb</translation>
    </message>
    <message>
        <source>What this adb can do</source>
        <translation>Was dieses adb kann</translation>
    </message>
    <message>
        <source>Halvex server</source>
        <translation>Halvex-Server</translation>
    </message>
    <message>
        <source>Screens set up at once</source>
        <translation>Gleichzeitig eingerichtete Bildschirme</translation>
    </message>
    <message>
        <source>Screens set up at once:</source>
        <translation>Gleichzeitig eingerichtete Bildschirme:</translation>
    </message>
    <message>
        <source>adb was not found</source>
        <translation>adb wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Asking it…</source>
        <translation>Wird abgefragt…</translation>
    </message>
    <message>
        <source>Choose adb</source>
        <translation>adb auswählen</translation>
    </message>
    <message>
        <source>Trusted app signers</source>
        <translation>Vertrauenswürdige App-Signierer</translation>
    </message>
    <message>
        <source>Trusted since %1, when its first build was set up.</source>
        <translation>Vertrauenswürdig seit %1, als sein erster Build eingerichtet wurde.</translation>
    </message>
    <message>
        <source>Accepted by the operator on %1.</source>
        <translation>Am %1 vom Bediener akzeptiert.</translation>
    </message>
    <message>
        <source>Trusted since %1, rotated from %2.</source>
        <translation>Vertrauenswürdig seit %1, rotiert von %2.</translation>
    </message>
    <message>
        <source>First seen at %1 (version %2).</source>
        <translation>Zuerst gesehen unter %1 (Version %2).</translation>
    </message>
    <message>
        <source>None yet. The signer of the first published build set up from a Halvex server is trusted for that server; a later build signed by another key is refused before anything is installed.</source>
        <translation>Noch keiner. Dem Signierer des ersten veröffentlichten Builds, der von einem Halvex-Server eingerichtet wird, wird für diesen Server vertraut; ein späterer Build mit einem anderen Schlüssel wird abgelehnt, bevor etwas installiert wird.</translation>
    </message>
    <message>
        <source>Trusted signer of %1</source>
        <translation>Vertrauenswürdiger Signierer von %1</translation>
    </message>
    <message>
        <source>On %1 a published build (version %2) signed by another key was refused:</source>
        <translation>Am %1 wurde ein veröffentlichter Build (Version %2) mit einem anderen Schlüssel abgelehnt:</translation>
    </message>
    <message>
        <source>Refused signer of %1</source>
        <translation>Abgelehnter Signierer von %1</translation>
    </message>
    <message>
        <source>Trust the new key</source>
        <translation>Dem neuen Schlüssel vertrauen</translation>
    </message>
    <message>
        <source>Trust the new key for %1</source>
        <translation>Dem neuen Schlüssel für %1 vertrauen</translation>
    </message>
    <message>
        <source>Only if your organization changed its signing key: the builds signed by the key trusted now are refused from then on.</source>
        <translation>Nur wenn Ihre Organisation ihren Signaturschlüssel gewechselt hat: Builds mit dem bisher vertrauenswürdigen Schlüssel werden danach abgelehnt.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Forget the signer of %1</source>
        <translation>Den Signierer von %1 vergessen</translation>
    </message>
    <message>
        <source>The next published build set up from this server is trusted, whoever signed it.</source>
        <translation>Dem nächsten von diesem Server eingerichteten veröffentlichten Build wird vertraut, wer auch immer ihn signiert hat.</translation>
    </message>
</context>
<context>
    <name>ProgressPane</name>
    <message>
        <source>History…</source>
        <translation>Verlauf…</translation>
    </message>
    <message>
        <source>Every setup run on this computer (Ctrl+H)</source>
        <translation>Alle Einrichtungen auf diesem Computer (Strg+H)</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Copy log</source>
        <translation>Protokoll kopieren</translation>
    </message>
    <message>
        <source>Copy the whole log with the screen, time and result (Ctrl+Shift+C)</source>
        <translation>Das ganze Protokoll mit Bildschirm, Uhrzeit und Ergebnis kopieren (Strg+Umschalt+C)</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>pending</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>running</source>
        <translation>läuft</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 Min. %2 s</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Choose a screen on the left to start.</source>
        <translation>Wählen Sie links einen Bildschirm, um zu beginnen.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Tessary Setup log</source>
        <translation>Protokoll von Tessary Setup</translation>
    </message>
    <message>
        <source>Screen: %1</source>
        <translation>Bildschirm: %1</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>Started: %1</source>
        <translation>Gestartet: %1</translation>
    </message>
    <message>
        <source>Copied: %1</source>
        <translation>Kopiert: %1</translation>
    </message>
    <message>
        <source>Result: succeeded. %1</source>
        <translation>Ergebnis: erfolgreich. %1</translation>
    </message>
    <message>
        <source>Result: failed. %1</source>
        <translation>Ergebnis: fehlgeschlagen. %1</translation>
    </message>
    <message>
        <source>Result: still running</source>
        <translation>Ergebnis: läuft noch</translation>
    </message>
    <message>
        <source>Result: none</source>
        <translation>Ergebnis: keines</translation>
    </message>
    <message>
        <source>Not set up in this session. Press &quot;%1&quot; in its row to start.</source>
        <translation>In dieser Sitzung nicht eingerichtet. Drücken Sie „%1“ in seiner Zeile, um zu beginnen.</translation>
    </message>
    <message>
        <source>Waiting for a free slot (next in line)</source>
        <translation>Wartet auf einen freien Platz (als Nächster an der Reihe)</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for a free slot (%n ahead)</source>
        <translation>
            <numerusform>Wartet auf einen freien Platz (%n davor)</numerusform>
            <numerusform>Wartet auf einen freien Platz (%n davor)</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop set-up…</source>
        <translation>Einrichtung abbrechen…</translation>
    </message>
    <message>
        <source>Stop setting up this screen (Esc); asks first</source>
        <translation>Die Einrichtung dieses Bildschirms abbrechen (Esc); fragt zuerst</translation>
    </message>
</context>
<context>
    <name>ProvisioningSteps</name>
    <message>
        <source>Already connected</source>
        <translation>Bereits verbunden</translation>
    </message>
    <message>
        <source>Already paired</source>
        <translation>Bereits gekoppelt</translation>
    </message>
    <message>
        <source>, Tessary is already device owner</source>
        <translation>, Tessary ist bereits Geräteinhaber</translation>
    </message>
    <message>
        <source>, no accounts</source>
        <translation>, keine Konten</translation>
    </message>
    <message>
        <source>Already device owner</source>
        <translation>Bereits Geräteinhaber</translation>
    </message>
    <message>
        <source>Tessary is device owner</source>
        <translation>Tessary ist Geräteinhaber</translation>
    </message>
</context>
<context>
    <name>QrCodeWidget</name>
    <message>
        <source>Pairing QR code</source>
        <translation>QR-Code für die Kopplung</translation>
    </message>
</context>
<context>
    <name>QrPairSheet</name>
    <message>
        <source>New code</source>
        <translation>Neuer Code</translation>
    </message>
    <message>
        <source>Pair with QR code</source>
        <translation>Über QR-Code koppeln</translation>
    </message>
    <message>
        <source>On the screen: Settings → Developer options → Wireless debugging → Pair device with QR code, then scan this code.</source>
        <translation>Auf dem Bildschirm: Einstellungen → Entwickleroptionen → Kabelloses Debugging → Gerät über QR-Code koppeln, dann diesen Code scannen.</translation>
    </message>
    <message>
        <source>Waiting for a screen to scan the code…</source>
        <translation>Warten, bis ein Bildschirm den Code scannt …</translation>
    </message>
    <message>
        <source>No screen scanned the code in time. Click New code for a fresh one.</source>
        <translation>Kein Bildschirm hat den Code rechtzeitig gescannt. Klicken Sie auf „Neuer Code“, um einen neuen zu erhalten.</translation>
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
        <translation>Einrichten</translation>
    </message>
    <message>
        <source>Set up again</source>
        <translation>Erneut einrichten</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>In der Warteschlange</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Wird gestartet…</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>This screen is being set up. Click its row to follow it, or cancel it there.</source>
        <translation>Dieser Bildschirm wird gerade eingerichtet. Klicken Sie auf seine Zeile, um die Einrichtung zu verfolgen oder dort abzubrechen.</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>Modell: %1</translation>
    </message>
    <message>
        <source>Android %1</source>
        <translation>Android %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <translation>Seriennummer: %1</translation>
    </message>
    <message>
        <source>USB port: usb:%1</source>
        <translation>USB-Anschluss: usb:%1</translation>
    </message>
    <message>
        <source>adb serial: %1</source>
        <translation>adb-Seriennummer: %1</translation>
    </message>
    <message>
        <source>Set up ✓ %1</source>
        <translation>Eingerichtet ✓ %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n screen(s)</source>
        <translation>
            <numerusform>%n Bildschirm</numerusform>
            <numerusform>%n Bildschirme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n set up</source>
        <translation>
            <numerusform>%n eingerichtet</numerusform>
            <numerusform>%n eingerichtet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n running</source>
        <translation>
            <numerusform>%n läuft</numerusform>
            <numerusform>%n laufen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled</source>
        <translation>
            <numerusform>%n abgebrochen</numerusform>
            <numerusform>%n abgebrochen</numerusform>
        </translation>
    </message>
    <message>
        <source>Tessary Setup</source>
        <translation>Tessary Setup</translation>
    </message>
    <message>
        <source>adb was not found. Install Android platform-tools 31 or newer, or use Choose adb….</source>
        <translation>adb wurde nicht gefunden. Installieren Sie die Android-platform-tools 31 oder neuer oder verwenden Sie „adb auswählen…“.</translation>
    </message>
    <message numerus="yes">
        <source>Left out: %n screen(s) waiting to pair. Set each up with its code.</source>
        <translation>
            <numerusform>Ausgelassen: %n Bildschirm wartet auf die Kopplung. Richten Sie ihn mit seinem Code ein.</numerusform>
            <numerusform>Ausgelassen: %n Bildschirme warten auf die Kopplung. Richten Sie jeden mit seinem Code ein.</numerusform>
        </translation>
    </message>
    <message>
        <source>Set this screen up first: adb reaches it once it is paired and connected.</source>
        <translation>Richten Sie diesen Bildschirm zuerst ein: adb erreicht ihn erst, wenn er gekoppelt und verbunden ist.</translation>
    </message>
    <message>
        <source>This screen is being asked to show itself.</source>
        <translation>Dieser Bildschirm wird gerade gebeten, sich zu zeigen.</translation>
    </message>
    <message numerus="yes">
        <source>%n queued</source>
        <translation>
            <numerusform>%n wartend</numerusform>
            <numerusform>%n wartend</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%2 of %n set up — %1</source>
        <translation>
            <numerusform>%2 von %n eingerichtet — %1</numerusform>
            <numerusform>%2 von %n eingerichtet — %1</numerusform>
        </translation>
    </message>
    <message>
        <source>No attached screen yet: a screen waiting to pair is set up from its row, with its code.</source>
        <translation>Noch kein angeschlossener Bildschirm: Ein Bildschirm, der auf die Kopplung wartet, wird in seiner Zeile mit seinem Code eingerichtet.</translation>
    </message>
    <message>
        <source>Every attached screen is set up or being set up in this session. &quot;Set up again&quot; in a row sets one up anew.</source>
        <translation>Jeder angeschlossene Bildschirm ist in dieser Sitzung eingerichtet oder wird eingerichtet. „Erneut einrichten“ in einer Zeile richtet einen neu ein.</translation>
    </message>
    <message numerus="yes">
        <source>Sets up %n screen(s):</source>
        <translation>
            <numerusform>Richtet %n Bildschirm ein:</numerusform>
            <numerusform>Richtet %n Bildschirme ein:</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (again: it was cancelled)</source>
        <translation>%1 (erneut: wurde abgebrochen)</translation>
    </message>
    <message>
        <source>%1 (again: it failed)</source>
        <translation>%1 (erneut: fehlgeschlagen)</translation>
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
        <translation>IP-Adresse manuell eingeben…</translation>
    </message>
    <message>
        <source>Pair with QR code…</source>
        <translation>Über QR-Code koppeln…</translation>
    </message>
    <message>
        <source>Screens</source>
        <translation>Bildschirme</translation>
    </message>
    <message>
        <source>Type a screen&apos;s addresses by hand (Ctrl+M)</source>
        <translation>Die Adressen eines Bildschirms von Hand eingeben (Strg+M)</translation>
    </message>
    <message>
        <source>Show a code for a screen to scan (Ctrl+R)</source>
        <translation>Einen Code zeigen, den ein Bildschirm scannt (Strg+R)</translation>
    </message>
    <message>
        <source>No screens found yet.
Open &quot;Pair device with pairing code&quot; on the screen.</source>
        <translation>Noch keine Bildschirme gefunden.
Öffnen Sie auf dem Bildschirm „Gerät über Kopplungscode koppeln“.</translation>
    </message>
    <message>
        <source>Identify</source>
        <translation>Identifizieren</translation>
    </message>
    <message>
        <source>The screen shows a notification, or lights up</source>
        <translation>Der Bildschirm zeigt eine Benachrichtigung oder leuchtet auf</translation>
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
        <translation>Netzwerk-Bildschirm</translation>
    </message>
    <message>
        <source>Ctrl+I or right-click: Identify</source>
        <translation>Strg+I oder Rechtsklick: Identifizieren</translation>
    </message>
</context>
<context>
    <name>ScreenStatus</name>
    <message>
        <source>Connected by USB</source>
        <translation>Per USB verbunden</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Waiting to pair: enter the 6-digit code</source>
        <translation>Wartet auf Kopplung: 6-stelligen Code eingeben</translation>
    </message>
    <message>
        <source>Wireless debugging on</source>
        <translation>Kabelloses Debugging an</translation>
    </message>
    <message>
        <source>Not reachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>ScreensHeader</name>
    <message>
        <source>Screens on this network</source>
        <translation>Bildschirme in diesem Netzwerk</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft…</translation>
    </message>
    <message>
        <source>adb not found</source>
        <translation>adb nicht gefunden</translation>
    </message>
    <message>
        <source>Choose adb…</source>
        <translation>adb auswählen…</translation>
    </message>
    <message>
        <source>Choose another adb</source>
        <translation>Anderes adb auswählen</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Set up all</source>
        <translation>Alle einrichten</translation>
    </message>
    <message>
        <source>Finding screens</source>
        <translation>Bildschirme finden</translation>
    </message>
    <message>
        <source>Screens on USB and this network</source>
        <translation>Bildschirme an USB und in diesem Netzwerk</translation>
    </message>
    <message>
        <source>Screens on USB</source>
        <translation>Bildschirme an USB</translation>
    </message>
    <message>
        <source>Enroll with QR code…</source>
        <translation>Per QR-Code registrieren…</translation>
    </message>
    <message>
        <source>Enroll new screens with a QR code</source>
        <translation>Neue Bildschirme per QR-Code registrieren</translation>
    </message>
    <message>
        <source>A code for factory-fresh screens to scan on their welcome screen; no adb needed (Ctrl+E)</source>
        <translation>Ein Code, den werksneue Bildschirme auf ihrem Willkommensbildschirm scannen; kein adb nötig (Strg+E)</translation>
    </message>
</context>
<context>
    <name>ServerAddress</name>
    <message>
        <source>Enter the Halvex server&apos;s address, such as https://halvex.example.com.</source>
        <translation>Geben Sie die Adresse des Halvex-Servers ein, etwa https://halvex.example.com.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address must be a web address that begins with https:// or http://.</source>
        <translation>Die Adresse des Halvex-Servers muss eine Webadresse sein, die mit https:// oder http:// beginnt.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address holds a character that a web address can&apos;t, such as a space or a line break.</source>
        <translation>Die Adresse des Halvex-Servers enthält ein Zeichen, das in einer Webadresse nicht stehen darf, etwa ein Leerzeichen oder einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address needs a host name after https:// or http://.</source>
        <translation>Die Adresse des Halvex-Servers braucht nach https:// oder http:// einen Hostnamen.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address can&apos;t contain a query (from &quot;?&quot; on). Give the server&apos;s base address only.</source>
        <translation>Die Adresse des Halvex-Servers darf keine Abfrage enthalten (ab „?“). Geben Sie nur die Basisadresse des Servers an.</translation>
    </message>
    <message>
        <source>The Halvex server&apos;s address can&apos;t contain a fragment (from &quot;#&quot; on). Give the server&apos;s base address only.</source>
        <translation>Die Adresse des Halvex-Servers darf keinen Fragmentteil enthalten (ab „#“). Geben Sie nur die Basisadresse des Servers an.</translation>
    </message>
</context>
<context>
    <name>ServerAddressEditor</name>
    <message>
        <source>%1 did not answer as a Halvex server: %2</source>
        <translation>%1 hat nicht als Halvex-Server geantwortet: %2</translation>
    </message>
    <message>
        <source>Still using %1.</source>
        <translation>Weiterhin wird %1 verwendet.</translation>
    </message>
    <message>
        <source>No secret store answered, so the password is kept for this session only.</source>
        <translation>Kein Passwortspeicher hat geantwortet, daher wird das Passwort nur für diese Sitzung behalten.</translation>
    </message>
    <message>
        <source>Use it anyway</source>
        <translation>Trotzdem verwenden</translation>
    </message>
    <message>
        <source>Halvex server address</source>
        <translation>Adresse des Halvex-Servers</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Halvex server password</source>
        <translation>Passwort des Halvex-Servers</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Check the Halvex server</source>
        <translation>Halvex-Server prüfen</translation>
    </message>
    <message>
        <source>Halvex server answer</source>
        <translation>Antwort des Halvex-Servers</translation>
    </message>
    <message>
        <source>Asking %1…</source>
        <translation>%1 wird abgefragt…</translation>
    </message>
    <message>
        <source>Published version: %1</source>
        <translation>Veröffentlichte Version: %1</translation>
    </message>
</context>
<context>
    <name>Sheet</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
</context>
<context>
    <name>StepVerdicts</name>
    <message>
        <source>timed out after %1 s</source>
        <translation>Zeitüberschreitung nach %1 s</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>Exit-Status %1</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
</context>
<context>
    <name>Steps</name>
    <message>
        <source>Pair with the screen</source>
        <translation>Mit dem Bildschirm koppeln</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Check the screen</source>
        <translation>Bildschirm prüfen</translation>
    </message>
    <message>
        <source>Get the Tessary app</source>
        <translation>Tessary-App holen</translation>
    </message>
    <message>
        <source>Install Tessary</source>
        <translation>Tessary installieren</translation>
    </message>
    <message>
        <source>Make Tessary the device owner</source>
        <translation>Tessary zum Geräteinhaber machen</translation>
    </message>
    <message>
        <source>Turn off the Play Protect install prompt</source>
        <translation>Play Protect-Abfrage bei Installationen ausschalten</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Überprüfen</translation>
    </message>
    <message>
        <source>Start Tessary</source>
        <translation>Tessary starten</translation>
    </message>
</context>
<context>
    <name>StopQuestion</name>
    <message>
        <source>Stop set-up?</source>
        <translation>Einrichtung abbrechen?</translation>
    </message>
    <message>
        <source>Stop setting up %1?</source>
        <translation>Einrichtung von %1 abbrechen?</translation>
    </message>
    <message>
        <source>Stop set-up</source>
        <translation>Einrichtung abbrechen</translation>
    </message>
    <message>
        <source>Keep running</source>
        <translation>Weiterlaufen lassen</translation>
    </message>
    <message>
        <source>The screen may be left partly set up; it can be set up again later.</source>
        <translation>Der Bildschirm kann teilweise eingerichtet bleiben; er kann später erneut eingerichtet werden.</translation>
    </message>
</context>
<context>
    <name>VersionAnswer</name>
    <message>
        <source>The server&apos;s version answer is not valid JSON (%1 at byte %2).</source>
        <translation>Die Versionsantwort des Servers ist kein gültiges JSON (%1 bei Byte %2).</translation>
    </message>
    <message>
        <source>The server&apos;s version answer is not a JSON object.</source>
        <translation>Die Versionsantwort des Servers ist kein JSON-Objekt.</translation>
    </message>
    <message>
        <source>The server&apos;s version answer has a &quot;%1&quot; that is not text.</source>
        <translation>Die Versionsantwort des Servers enthält ein „%1“, das kein Text ist.</translation>
    </message>
</context>
</TS>
