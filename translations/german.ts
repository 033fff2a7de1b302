<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DpcMarker</name>
    <message>
        <source>DPC Marker</source>
        <translation>DPC-Markierung</translation>
    </message>
    <message>
        <source>DPC Unsupported</source>
        <translation>DPC nicht unterstützt</translation>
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
    <name>CorrectionListWidget</name>
    <message>
        <source>Correction List Widget</source>
        <translation>Korrektursatzliste</translation>
    </message>
    <message>
        <source>This Correction Set cannot be set to default</source>
        <translation>Dieser Korrektursatz kann nicht als Standard gesetzt werden</translation>
    </message>
    <message>
        <source>This Correction Set cannot be enabled</source>
        <translation>Dieser Korrektursatz kann nicht aktiviert werden</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>&lt;b&gt;Default correction set&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Set the default correction set&lt;/span&gt;</source>
        <translation>&lt;b&gt;Standard-Korrektursatz&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Den Standard-Korrektursatz festlegen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;DPC On/Off&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Switch DPC on or off&lt;/span&gt;</source>
        <translation>&lt;b&gt;DPC Ein/Aus&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;DPC ein- oder ausschalten&lt;/span&gt;</translation>
    </message>
</context>
<context>
    <name>FileUploadDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Upload To Camera : %1</source>
        <translation>In die Kamera laden : %1</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>Exposure, µS</source>
        <translation>Belichtung, µS</translation>
    </message>
    <message>
        <source>Temperature Setpoint, °C</source>
        <translation>Temperatur-Sollwert, °C</translation>
    </message>
    <message>
        <source>WARNING: 
The current metadata is equal to already existing Set &apos;%1&apos;.
&quot;Overwrite&quot; would remove it and save the Set &apos;%2&apos;.</source>
        <translation>WARNUNG: 
Die aktuellen Metadaten gleichen denen des vorhandenen Satzes &apos;%1&apos;.
&quot;Überschreiben&quot; würde ihn entfernen und den Satz &apos;%2&apos; speichern.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
</context>
<context>
    <name>RightPanel</name>
    <message>
        <source>Right Panel</source>
        <translation>Rechte Leiste</translation>
    </message>
    <message>
        <source>Correction sets</source>
        <translation>Korrektursätze</translation>
    </message>
    <message>
        <source>Camera Model Name</source>
        <translation>Kameramodell</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Voreingestellt</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Active:</source>
        <translation>Aktiv:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Default:</source>
        <translation>Standard:</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Pixel list</source>
        <translation>Pixelliste</translation>
    </message>
    <message>
        <source>Automatic Detection</source>
        <translation>Automatische Erkennung</translation>
    </message>
    <message>
        <source>Upload to camera</source>
        <translation>In die Kamera laden</translation>
    </message>
    <message>
        <source>This Correction Set cannot be set to default</source>
        <translation>Dieser Korrektursatz kann nicht als Standard gesetzt werden</translation>
    </message>
    <message>
        <source>&lt;b&gt;Copy pixel list&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Copy the current pixel list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Pixelliste kopieren&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Die aktuelle Pixelliste kopieren&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Paste pixel list&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Paste the copied pixel list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Pixelliste einfügen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Die kopierte Pixelliste einfügen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Add pixels&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Add pixels&lt;/span&gt;</source>
        <translation>&lt;b&gt;Pixel hinzufügen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Pixel hinzufügen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Clear list&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Delete all list items&lt;/span&gt;</source>
        <translation>&lt;b&gt;Liste leeren&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Alle Listeneinträge löschen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Export&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Export current pixel list to an .xml file&lt;/span&gt;</source>
        <translation>&lt;b&gt;Exportieren&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Die aktuelle Pixelliste in eine .xml-Datei exportieren&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Upload&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Upload current pixel list to the camera&lt;/span&gt;</source>
        <translation>&lt;b&gt;Hochladen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Die aktuelle Pixelliste in die Kamera laden&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Restore default set&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Restore default set&lt;/span&gt;</source>
        <translation>&lt;b&gt;Standardsatz wiederherstellen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Standardsatz wiederherstellen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>%1 defect%2</source>
        <translation>%1 Defekt%2</translation>
    </message>
</context>
<context>
    <name>CustomGraphicsView</name>
    <message>
        <source>Save current Pixel</source>
        <translation>Aktuelles Pixel speichern</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Ansicht zurücksetzen</translation>
    </message>
</context>
</TS>
