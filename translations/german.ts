<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Add pixel coordinates</source>
        <translation>Pixelkoordinaten hinzufügen</translation>
    </message>
    <message>
        <source>Pixel type:</source>
        <translation>Pixeltyp:</translation>
    </message>
    <message>
        <source>x:</source>
        <translation>x:</translation>
    </message>
    <message>
        <source>y:</source>
        <translation>y:</translation>
    </message>
    <message>
        <source>width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Single Pixel Defect</source>
        <translation>Einzelpixeldefekt</translation>
    </message>
    <message>
        <source>Pixel Column Defect</source>
        <translation>Pixelspaltendefekt</translation>
    </message>
    <message>
        <source>Pixel Row Defect</source>
        <translation>Pixelzeilendefekt</translation>
    </message>
    <message>
        <source>Cluster Defect</source>
        <translation>Clusterdefekt</translation>
    </message>
    <message>
        <source>Column Defect</source>
        <translation>Spaltendefekt</translation>
    </message>
    <message>
        <source>Row Defect</source>
        <translation>Zeilendefekt</translation>
    </message>
</context>
<context>
    <name>AutomaticDetectorDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Automatic Detection</source>
        <translation>Automatische Erkennung</translation>
    </message>
    <message>
        <source>%1 defects found</source>
        <translation>%1 Defekte gefunden</translation>
    </message>
    <message>
        <source>Do you wish to continue correction?
The operation will erase the current pixel list of the user set.</source>
        <translation>Möchten Sie mit der Korrektur fortfahren?
Der Vorgang löscht die aktuelle Pixelliste des Benutzersets.</translation>
    </message>
    <message>
        <source>Detection is cancelled</source>
        <translation>Die Erkennung wurde abgebrochen</translation>
    </message>
    <message>
        <source>Detection is done.
%1 defects found.</source>
        <translation>Die Erkennung ist abgeschlossen.
%1 Defekte gefunden.</translation>
    </message>
    <message>
        <source>The maximum number of defects
supported by the tool (%1) is exceeded.

Please check your configuration:

Threshold too low?
Exposure or gain too high?
Camera not properly covered?</source>
        <translation>Die höchste Anzahl von Defekten,
die das Programm unterstützt (%1), ist überschritten.

Bitte prüfen Sie Ihre Einstellungen:

Schwellwert zu niedrig?
Belichtung oder Verstärkung zu hoch?
Kamera nicht richtig abgedeckt?</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Searching defective pixels on your camera...</source>
        <translation>Defekte Pixel Ihrer Kamera werden gesucht...</translation>
    </message>
    <message>
        <source>Adding...</source>
        <translation>Wird hinzugefügt...</translation>
    </message>
    <message>
        <source>Detection is done</source>
        <translation>Die Erkennung ist abgeschlossen</translation>
    </message>
    <message>
        <source>Defective pixels and the &quot;Upload to camera&quot; button are available in the pixel list.</source>
        <translation>Die defekten Pixel und die Schaltfläche &quot;Upload to camera&quot; stehen in der Pixelliste bereit.</translation>
    </message>
</context>
<context>
    <name>AutomaticDetectorStarter</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>&lt;center&gt;&lt;img src=&quot;:/icons/resources/Group 45.svg&quot; /&gt;&lt;/center&gt;&lt;br/&gt;
&lt;center&gt;Cover camera or lens&lt;/center&gt;
</source>
        <translation>&lt;center&gt;&lt;img src=&quot;:/icons/resources/Group 45.svg&quot; /&gt;&lt;/center&gt;&lt;br/&gt;
&lt;center&gt;Kamera oder Objektiv abdecken&lt;/center&gt;
</translation>
    </message>
    <message>
        <source>To be sure that automatic detection will work fine, please cover your camera or lens.

Switch off all correction sets to enable detection of all defective pixels.</source>
        <translation>Damit die automatische Erkennung zuverlässig arbeitet, decken Sie bitte Ihre Kamera oder das Objektiv ab.

Schalten Sie alle Korrektursets aus, damit alle defekten Pixel erkannt werden.</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Konfigurieren</translation>
    </message>
    <message>
        <source>Start detection</source>
        <translation>Erkennung starten</translation>
    </message>
</context>
<context>
    <name>DetectionLoader</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Please wait..</source>
        <translation>Bitte warten..</translation>
    </message>
    <message>
        <source>Searching defective pixels on your camera</source>
        <translation>Defekte Pixel Ihrer Kamera werden gesucht</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Konfigurieren</translation>
    </message>
    <message>
        <source>Stop detection</source>
        <translation>Erkennung stoppen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
</context>
<context>
    <name>EditPixelDialog</name>
    <message>
        <source>Single Pixel Defect</source>
        <translation>Einzelpixeldefekt</translation>
    </message>
    <message>
        <source>Pixel Column Defect</source>
        <translation>Pixelspaltendefekt</translation>
    </message>
    <message>
        <source>Pixel Row Defect</source>
        <translation>Pixelzeilendefekt</translation>
    </message>
    <message>
        <source>Cluster Defect</source>
        <translation>Clusterdefekt</translation>
    </message>
    <message>
        <source>Column Defect</source>
        <translation>Spaltendefekt</translation>
    </message>
    <message>
        <source>Row Defect</source>
        <translation>Zeilendefekt</translation>
    </message>
</context>
<context>
    <name>TreeModel</name>
    <message>
        <source>Single Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cluster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TreshExpoWidget</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Set Threshold</source>
        <translation>Schwellwert einstellen</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Schwellwert</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>µs</source>
        <translation>µs</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>Defect limit</source>
        <translation>Defektgrenze</translation>
    </message>
    <message>
        <source>Changes will only take effect when the detection is started.
Note that &quot;Start detection&quot; switches off auto gain and auto exposure.</source>
        <translation>Änderungen werden erst beim Start der Erkennung wirksam.
Beachten Sie, dass &quot;Erkennung starten&quot; die automatische Verstärkung und Belichtung ausschaltet.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Start detection</source>
        <translation>Erkennung starten</translation>
    </message>
</context>
<context>
    <name>TresholdExposureWidget</name>
    <message>
        <source>Warning, too high exposure! Detection will take ca. %1 seconds</source>
        <translation>Warnung, zu hohe Belichtung! Die Erkennung dauert ca. %1 Sekunden</translation>
    </message>
</context>
</TS>
