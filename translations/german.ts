<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>&lt;span&gt;Version: %1&lt;br/&gt;Lmr API version: %3&lt;/span&gt;</source>
        <translation>&lt;span&gt;Version: %1&lt;br/&gt;Lmr-API-Version: %3&lt;/span&gt;</translation>
    </message>
</context>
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
    <message>
        <source>x:</source>
        <translation>x:</translation>
    </message>
    <message>
        <source>y:</source>
        <translation>y:</translation>
    </message>
</context>
<context>
    <name>AsynchronousCameraController</name>
    <message>
        <source>Activating new sensor temperature setpoint has run into a timeout!</source>
        <translation>Die Aktivierung des neuen Sensortemperatur-Sollwerts hat eine Zeitüberschreitung erreicht!</translation>
    </message>
    <message>
        <source>Cannot retrieve the current value of &apos;Gain&apos;. Error: %1</source>
        <translation>Der aktuelle Wert von &apos;Gain&apos; kann nicht gelesen werden. Fehler: %1</translation>
    </message>
    <message>
        <source>Cannot retrieve the current &apos;SensorTemperatureSetpointValue&apos;. Error: %1</source>
        <translation>Der aktuelle &apos;SensorTemperatureSetpointValue&apos; kann nicht gelesen werden. Fehler: %1</translation>
    </message>
    <message>
        <source>Camera or DPC is not supported</source>
        <translation>Kamera oder DPC wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Correction set &quot;%1&quot; was not found in the camera</source>
        <translation>Der Korrektursatz &quot;%1&quot; wurde in der Kamera nicht gefunden</translation>
    </message>
    <message>
        <source>Factory set can&apos;t be overwritten!</source>
        <translation>Der Werkssatz kann nicht überschrieben werden!</translation>
    </message>
    <message>
        <source>Correction set is not writable</source>
        <translation>Der Korrektursatz ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>There is no defect list to write</source>
        <translation>Es gibt keine Defektliste zum Schreiben</translation>
    </message>
    <message>
        <source>Not enough memory in the camera</source>
        <translation>Nicht genügend Speicher in der Kamera</translation>
    </message>
    <message>
        <source>Error with saving pixels
</source>
        <translation>Fehler beim Speichern der Pixel
</translation>
    </message>
    <message>
        <source>Camera can&apos;t be opened, 
 because could be in use by another application, or isn&apos;t on the list</source>
        <translation>Die Kamera kann nicht geöffnet werden, 
 da sie von einer anderen Anwendung verwendet wird oder nicht in der Liste steht</translation>
    </message>
    <message>
        <source>Cannot open camera stream</source>
        <translation>Der Kamerastream kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Camera is in use by another application</source>
        <translation>Die Kamera wird von einer anderen Anwendung verwendet</translation>
    </message>
    <message>
        <source>The camera cannot correct these defects together</source>
        <translation>Die Kamera kann diese Defekte nicht zusammen korrigieren</translation>
    </message>
    <message>
        <source>pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>pixel column</source>
        <translation>Pixelspalte</translation>
    </message>
    <message>
        <source>pixel row</source>
        <translation>Pixelzeile</translation>
    </message>
    <message>
        <source>cluster</source>
        <translation>Cluster</translation>
    </message>
    <message>
        <source>column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>The defect at x %1, y %2 has the unknown code %3.</source>
        <translation>Der Defekt bei x %1, y %2 hat den unbekannten Code %3.</translation>
    </message>
    <message>
        <source>The %1 defect at x %2, y %3 (%4 x %5) lies outside the sensor of %6.</source>
        <translation>Der Defekt (%1) bei x %2, y %3 (%4 x %5) liegt außerhalb des Sensors von %6.</translation>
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
Der Vorgang löscht die aktuelle Pixelliste des Benutzersatzes.</translation>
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
        <translation>Die größte Zahl von Defekten,
die das Programm unterstützt (%1), ist überschritten.

Bitte prüfen Sie Ihre Einstellungen:

Schwellwert zu niedrig?
Belichtung oder Verstärkung zu hoch?
Kamera nicht richtig abgedeckt?</translation>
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
        <translation>Die defekten Pixel und die Schaltfläche &quot;Zur Kamera übertragen&quot; finden Sie in der Pixelliste.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Searching defective pixels on your camera...</source>
        <translation>Defekte Pixel Ihrer Kamera werden gesucht...</translation>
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

Schalten Sie alle Korrektursätze aus, damit alle defekten Pixel erkannt werden.</translation>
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
    <name>BottomPanel</name>
    <message>
        <source>Bottom Panel</source>
        <translation>Untere Leiste</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>&lt;b&gt;Start and Stop (press P)&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Start or stop image acquisition (P)&lt;/span&gt;</source>
        <translation>&lt;b&gt;Start und Stopp (Taste P)&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Bildaufnahme starten oder anhalten (P)&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Overlay&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Switch pixel overlay on or off&lt;/span&gt;</source>
        <translation>&lt;b&gt;Markierungen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Pixelmarkierungen ein- oder ausschalten&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Overview&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Show or hide the overview window&lt;/span&gt;</source>
        <translation>&lt;b&gt;Übersicht&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Übersichtsfenster ein- oder ausblenden&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Scale&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Reset zoom&lt;/span&gt;</source>
        <translation>&lt;b&gt;Maßstab&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Zoom zurücksetzen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Zoom In (press +[numpad])&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Zoom In (+[numpad])&lt;/span&gt;</source>
        <translation>&lt;b&gt;Vergrößern (Taste +[Ziffernblock])&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Vergrößern (+[Ziffernblock])&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Zoom Out (press -[numpad])&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Zoom Out (-[numpad])&lt;/span&gt;</source>
        <translation>&lt;b&gt;Verkleinern (Taste -[Ziffernblock])&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Verkleinern (-[Ziffernblock])&lt;/span&gt;</translation>
    </message>
</context>
<context>
    <name>CameraOptionPanel</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Pixel format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>BlackLevel</source>
        <translation>Schwarzwert</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>&lt;b&gt;Reset&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Reset to default&lt;/span&gt;</source>
        <translation>&lt;b&gt;Zurücksetzen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Auf Standardwerte zurücksetzen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Kontinuierlich</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Einmal</translation>
    </message>
    <message>
        <source>Sensor Temperature Control:</source>
        <translation>Sensortemperaturregelung:</translation>
    </message>
    <message>
        <source>Control mode</source>
        <translation>Regelmodus</translation>
    </message>
    <message>
        <source>Control state</source>
        <translation>Regelzustand</translation>
    </message>
    <message>
        <source>Setpoint mode</source>
        <translation>Sollwertmodus</translation>
    </message>
    <message>
        <source>Active setpoint</source>
        <translation>Aktiver Sollwert</translation>
    </message>
    <message>
        <source>Temperature setpoint</source>
        <translation>Temperatursollwert</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Activate selected setpoint</source>
        <translation>Gewählten Sollwert aktivieren</translation>
    </message>
    <message>
        <source>Dataset active</source>
        <translation>Aktiver Datensatz</translation>
    </message>
    <message>
        <source>NUC Mode</source>
        <translation>NUC-Modus</translation>
    </message>
    <message>
        <source>Select NUC mode</source>
        <translation>NUC-Modus wählen</translation>
    </message>
</context>
<context>
    <name>CameraOptionsPanel</name>
    <message>
        <source>Camera Settings Panel</source>
        <translation>Kameraeinstellungen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Pixel format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>Debayering</source>
        <translation>Debayering</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>Schaltfläche</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>BlackLevel</source>
        <translation>Schwarzwert</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>Sensor Temperature Control:</source>
        <translation>Sensortemperaturregelung:</translation>
    </message>
    <message>
        <source>Control mode</source>
        <translation>Regelmodus</translation>
    </message>
    <message>
        <source>Control state</source>
        <translation>Regelzustand</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Setpoint mode</source>
        <translation>Sollwertmodus</translation>
    </message>
    <message>
        <source>Active setpoint</source>
        <translation>Aktiver Sollwert</translation>
    </message>
    <message>
        <source>Configure Temperature Setpoint</source>
        <translation>Temperatursollwert einstellen</translation>
    </message>
    <message>
        <source>Activate selected setpoint</source>
        <translation>Gewählten Sollwert aktivieren</translation>
    </message>
    <message>
        <source>Activate </source>
        <translation>Aktivieren </translation>
    </message>
    <message>
        <source>Non Uniformity Correction</source>
        <translation>Ungleichförmigkeitskorrektur</translation>
    </message>
    <message>
        <source>Dataset active</source>
        <translation>Aktiver Datensatz</translation>
    </message>
    <message>
        <source>NUC Mode</source>
        <translation>NUC-Modus</translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>40</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CamerasListPanel</name>
    <message>
        <source>Camera List Panel</source>
        <translation>Kameraliste</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>Kameras</translation>
    </message>
    <message>
        <source>Refresh list</source>
        <translation>Liste aktualisieren</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CorrectionListWidget</name>
    <message>
        <source>Correction List Widget</source>
        <translation>Korrektursätze</translation>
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
    <message>
        <source>This Correction Set cannot be set to default</source>
        <translation>Dieser Korrektursatz kann nicht zum Standard werden</translation>
    </message>
    <message>
        <source>This Correction Set cannot be enabled</source>
        <translation>Dieser Korrektursatz kann nicht eingeschaltet werden</translation>
    </message>
</context>
<context>
    <name>CustomDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
<context>
    <name>DefectScope</name>
    <message>
        <source>Enter a whole number in every field!</source>
        <translation>Geben Sie in jedes Feld eine ganze Zahl ein!</translation>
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
        <source>Stop detection</source>
        <translation>Erkennung anhalten</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Konfigurieren</translation>
    </message>
</context>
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
    <name>FileUploadDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Upload To Camera : %1</source>
        <translation>Zur Kamera übertragen : %1</translation>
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
        <translation>Temperatursollwert, °C</translation>
    </message>
    <message>
        <source>WARNING: 
The current metadata is equal to already existing Set &apos;%1&apos;.
&quot;Overwrite&quot; would remove it and save the Set &apos;%2&apos;.</source>
        <translation>WARNUNG: 
Die Metadaten gleichen denen des Satzes &apos;%1&apos;.
&quot;Überschreiben&quot; entfernt ihn und speichert &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Gain must be a number.</source>
        <translation>Die Verstärkung muss eine Zahl sein.</translation>
    </message>
    <message>
        <source>Gain must lie between %1 and %2.</source>
        <translation>Die Verstärkung muss zwischen %1 und %2 liegen.</translation>
    </message>
    <message>
        <source>Exposure must be a number above 0.</source>
        <translation>Die Belichtung muss eine Zahl größer als 0 sein.</translation>
    </message>
    <message>
        <source>Exposure must lie between %1 and %2 µS.</source>
        <translation>Die Belichtung muss zwischen %1 und %2 µS liegen.</translation>
    </message>
    <message>
        <source>Temperature set-point must be a number.</source>
        <translation>Der Temperatursollwert muss eine Zahl sein.</translation>
    </message>
    <message>
        <source>Temperature set-point must lie between %1 and %2 °C.</source>
        <translation>Der Temperatursollwert muss zwischen %1 und %2 °C liegen.</translation>
    </message>
</context>
<context>
    <name>LeftPanel</name>
    <message>
        <source>Cameras</source>
        <translation>Kameras</translation>
    </message>
    <message>
        <source>Refresh list</source>
        <translation>Liste aktualisieren</translation>
    </message>
    <message>
        <source>&lt;b&gt;Refresh List&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Refresh camera list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Liste aktualisieren&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Kameraliste aktualisieren&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Information&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Please select a camera&lt;/span&gt;</source>
        <translation>&lt;b&gt;Information&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Bitte wählen Sie eine Kamera&lt;/span&gt;</translation>
    </message>
</context>
<context>
    <name>LoadFromXmlImpl</name>
    <message>
        <source>Entry %1: %2</source>
        <translation>Eintrag %1: %2</translation>
    </message>
    <message>
        <source>the %1 element is missing</source>
        <translation>das Element %1 fehlt</translation>
    </message>
    <message>
        <source>the attribute %1 is missing</source>
        <translation>das Attribut %1 fehlt</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 &quot;%2&quot; ist keine Zahl</translation>
    </message>
    <message>
        <source>type %1 is no defect kind</source>
        <translation>Typ %1 ist keine Defektart</translation>
    </message>
    <message>
        <source>the %1 at x %2, y %3 (%4 x %5) lies outside the sensor of %6 x %7</source>
        <translation>%1 bei x %2, y %3 (%4 x %5) liegt außerhalb des Sensors von %6 x %7</translation>
    </message>
    <message>
        <source>%1 is a kind this camera cannot hold</source>
        <translation>%1 ist eine Art, die diese Kamera nicht speichern kann</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>It is not well-formed XML: %1 (line %2, column %3)</source>
        <translation>Sie ist kein wohlgeformtes XML: %1 (Zeile %2, Spalte %3)</translation>
    </message>
    <message>
        <source>It holds no Pixel entry</source>
        <translation>Sie enthält keinen Pixel-Eintrag</translation>
    </message>
</context>
<context>
    <name>LoaderDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The camera system could not be started (error code %1). No camera can be used until the application is restarted.</source>
        <translation>Das Kamerasystem konnte nicht gestartet werden (Fehlercode %1). Bis zum Neustart der Anwendung kann keine Kamera verwendet werden.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Import&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Load pixel list from an .xml file &lt;/span&gt;</source>
        <translation>&lt;b&gt;Importieren&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Pixelliste aus einer .xml-Datei laden &lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Camera List&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;View camera list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Kameraliste&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Kameraliste anzeigen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Camera Settings&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;View camera settings&lt;/span&gt;</source>
        <translation>&lt;b&gt;Kameraeinstellungen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Kameraeinstellungen anzeigen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Grab ( Press 2 )&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Move the visible part of the image&lt;/span&gt;</source>
        <translation>&lt;b&gt;Greifen ( Taste 2 )&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Den sichtbaren Bildausschnitt verschieben&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Mouse Add ( Press 1 )&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Add pixels to the pixel list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Hinzufügen ( Taste 1 )&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Pixel zur Pixelliste hinzufügen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Mouse Rubber ( Press 3 )&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Remove selected pixels from list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Radierer ( Taste 3 )&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Ausgewählte Pixel aus der Liste entfernen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Pixel List&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;View pixel list&lt;/span&gt;</source>
        <translation>&lt;b&gt;Pixelliste&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Pixelliste anzeigen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>Kameras</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Radieren</translation>
    </message>
    <message>
        <source>Grab</source>
        <translation>Greifen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Pixel list</source>
        <translation>Pixelliste</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Setting new camera index...</source>
        <translation>Neuer Kameraindex wird gesetzt...</translation>
    </message>
    <message>
        <source>Getting current settings of selected camera...</source>
        <translation>Aktuelle Einstellungen der gewählten Kamera werden gelesen...</translation>
    </message>
    <message>
        <source>Adjusting overview panel...</source>
        <translation>Übersicht wird angepasst...</translation>
    </message>
    <message>
        <source>Starting image acquisiton...</source>
        <translation>Bildaufnahme wird gestartet...</translation>
    </message>
    <message>
        <source>NOTE:
Reverse X and Y have been disabled, so that coordinates are unambiguous.
Please reenable after you have finished.</source>
        <translation>HINWEIS:
Reverse X und Y wurden ausgeschaltet, damit die Koordinaten eindeutig sind.
Bitte schalten Sie sie danach wieder ein.</translation>
    </message>
    <message>
        <source>Camera info</source>
        <translation>Kamerainfo</translation>
    </message>
    <message>
        <source>Camera Error</source>
        <translation>Kamerafehler</translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation>Bitte wählen Sie eine Kamera</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>Camera has been disconnected</source>
        <translation>Die Verbindung zur Kamera wurde getrennt</translation>
    </message>
    <message>
        <source>Sensor Temperature is not stable, current status is &apos;%1&apos;</source>
        <translation>Die Sensortemperatur ist nicht stabil, der aktuelle Status ist &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Correction list info</source>
        <translation>Korrekturliste</translation>
    </message>
    <message>
        <source>Select a correction set</source>
        <translation>Wählen Sie einen Korrektursatz</translation>
    </message>
    <message>
        <source>Checking correction set...</source>
        <translation>Korrektursatz wird geprüft...</translation>
    </message>
    <message>
        <source>Uploading to the camera...</source>
        <translation>Übertragung zur Kamera...</translation>
    </message>
    <message>
        <source>Remove duplicates...</source>
        <translation>Doppelte Sätze werden entfernt...</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure? 
 Overwrite current correction set &apos;%1&apos;</source>
        <translation>Sind Sie sicher? 
 Aktuellen Korrektursatz &apos;%1&apos; überschreiben</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Übertragung erfolgreich</translation>
    </message>
    <message>
        <source>Changes will only take effect after restarting the camera</source>
        <translation>Die Änderungen werden erst nach einem Neustart der Kamera wirksam</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Are you sure? 
Overwrite current pixel list</source>
        <translation>Sind Sie sicher? 
Aktuelle Pixelliste überschreiben</translation>
    </message>
    <message>
        <source>Reading defects from camera...</source>
        <translation>Defekte werden von der Kamera gelesen...</translation>
    </message>
    <message>
        <source>Reading correction sets...</source>
        <translation>Korrektursätze werden gelesen...</translation>
    </message>
    <message>
        <source>Opening right panel...</source>
        <translation>Pixelliste wird geöffnet...</translation>
    </message>
    <message>
        <source>Changing DPC state...</source>
        <translation>DPC-Zustand wird geändert...</translation>
    </message>
    <message>
        <source>Are you sure? 
Reset current correction set to default </source>
        <translation>Sind Sie sicher? 
Aktuellen Korrektursatz auf den Standard zurücksetzen </translation>
    </message>
    <message>
        <source>Getting current row...</source>
        <translation>Aktueller Satz wird gelesen...</translation>
    </message>
    <message>
        <source>Restoring correction set...</source>
        <translation>Korrektursatz wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>No valid pixel format</source>
        <translation>Kein gültiges Pixelformat</translation>
    </message>
    <message>
        <source>Supported pixel formats: BayerGR8, BayerRG8, BayerBG8, BayerGB8, Mono8</source>
        <translation>Unterstützte Pixelformate: BayerGR8, BayerRG8, BayerBG8, BayerGB8, Mono8</translation>
    </message>
    <message>
        <source>The pixel list could not be saved to &apos;%1&apos;</source>
        <translation>Die Pixelliste konnte nicht unter &apos;%1&apos; gespeichert werden</translation>
    </message>
    <message>
        <source>Switch off Correction Set &apos;%1&apos;... 	&lt;img src=&apos;:/icons/resources/Path Copy 4.svg&apos;/&gt;</source>
        <translation>Korrektursatz &apos;%1&apos; ausschalten... 	&lt;img src=&apos;:/icons/resources/Path Copy 4.svg&apos;/&gt;</translation>
    </message>
    <message>
        <source>No Correction Set is switched on 	&lt;img src=&apos;:/icons/resources/Path Copy 4.svg&apos;/&gt;</source>
        <translation>Kein Korrektursatz ist eingeschaltet 	&lt;img src=&apos;:/icons/resources/Path Copy 4.svg&apos;/&gt;</translation>
    </message>
    <message>
        <source>Change Pixel Format to &apos;%1&apos;... 	&lt;img src=&apos;:/icons/resources/Path Copy 4.svg&apos;/&gt;</source>
        <translation>Pixelformat auf &apos;%1&apos; ändern... 	&lt;img src=&apos;:/icons/resources/Path Copy 4.svg&apos;/&gt;</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>DPC not supported</source>
        <translation>DPC wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Too many pixels!</source>
        <translation>Zu viele Pixel!</translation>
    </message>
    <message>
        <source>Deleting list</source>
        <translation>Liste löschen</translation>
    </message>
    <message>
        <source>WARNING: All list entries will be deleted!</source>
        <translation>WARNUNG: Alle Listeneinträge werden gelöscht!</translation>
    </message>
    <message>
        <source>Copy success</source>
        <translation>Kopieren erfolgreich</translation>
    </message>
    <message>
        <source>Stopping image acquisition...</source>
        <translation>Bildaufnahme wird angehalten...</translation>
    </message>
    <message>
        <source>Saving pixels to .xml...</source>
        <translation>Pixel werden in .xml gespeichert...</translation>
    </message>
    <message>
        <source>Starting image acquisition...</source>
        <translation>Bildaufnahme wird gestartet...</translation>
    </message>
    <message>
        <source>Loading info</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>List is empty!</source>
        <translation>Die Liste ist leer!</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Reading pixels from .xml...</source>
        <translation>Pixel werden aus .xml gelesen...</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>To load .xml file
choose a camera first</source>
        <translation>Um eine .xml-Datei zu laden,
wählen Sie zuerst eine Kamera</translation>
    </message>
    <message>
        <source>File is corrupted</source>
        <translation>Die Datei ist beschädigt</translation>
    </message>
    <message>
        <source>Getting settings from camera...</source>
        <translation>Einstellungen werden von der Kamera gelesen...</translation>
    </message>
    <message>
        <source>Adjusting sliders...</source>
        <translation>Schieberegler werden angepasst...</translation>
    </message>
    <message>
        <source>Are you sure? 
Reset camera settings</source>
        <translation>Sind Sie sicher? 
Kameraeinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Restoring settings...</source>
        <translation>Einstellungen werden wiederhergestellt...</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>The camera could not be started. Choose it again, or choose another camera.</source>
        <translation>Die Kamera konnte nicht gestartet werden. Wählen Sie sie erneut oder eine andere Kamera.</translation>
    </message>
    <message>
        <source>The camera has not sent an image. Check its settings, or choose another camera.</source>
        <translation>Die Kamera hat kein Bild gesendet. Prüfen Sie ihre Einstellungen oder wählen Sie eine andere Kamera.</translation>
    </message>
    <message>
        <source>No copied entry lies on the sensor of %1 x %2. The list is unchanged.</source>
        <translation>Kein kopierter Eintrag liegt auf dem Sensor mit %1 x %2. Die Liste bleibt unverändert.</translation>
    </message>
    <message>
        <source>Pasted %1 of %2 copied entries. Not pasted, outside the sensor of %3 x %4:</source>
        <translation>%1 von %2 kopierten Einträgen eingefügt. Nicht eingefügt, außerhalb des Sensors mit %3 x %4:</translation>
    </message>
    <message>
        <source>Entry %1: the %2 at x %3, y %4 (%5 x %6)</source>
        <translation>Eintrag %1: %2 bei x %3, y %4 (%5 x %6)</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Paste info</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Are you sure? 
The unsaved entries of the pixel list will be lost.</source>
        <translation>Sind Sie sicher? 
Die nicht gespeicherten Einträge der Pixelliste gehen verloren.</translation>
    </message>
</context>
<context>
    <name>MainWindowClass</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>Kameras</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Grab</source>
        <translation>Greifen</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Radieren</translation>
    </message>
    <message>
        <source>Pixel list</source>
        <translation>Pixelliste</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>RightPanel</name>
    <message>
        <source>Right Panel</source>
        <translation>Pixelliste</translation>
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
        <translation>Voreinstellung</translation>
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
        <source># defects</source>
        <translation type="vanished"># Defekte</translation>
    </message>
    <message>
        <source>Automatic Detection</source>
        <translation>Automatische Erkennung</translation>
    </message>
    <message>
        <source>Upload to camera</source>
        <translation>Zur Kamera übertragen</translation>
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
        <translation>&lt;b&gt;Exportieren&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Aktuelle Pixelliste in eine .xml-Datei exportieren&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Upload&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Upload current pixel list to the camera&lt;/span&gt;</source>
        <translation>&lt;b&gt;Übertragen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Aktuelle Pixelliste zur Kamera übertragen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Restore default set&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Restore default set&lt;/span&gt;</source>
        <translation>&lt;b&gt;Standardsatz wiederherstellen&lt;/b&gt; &lt;br/&gt; &lt;span style=&apos;color:gray;&apos;&gt;Standardsatz wiederherstellen&lt;/span&gt;</translation>
    </message>
    <message>
        <source>This Correction Set cannot be set to default</source>
        <translation>Dieser Korrektursatz kann nicht zum Standard werden</translation>
    </message>
    <message>
        <source>This Correction Set cannot be enabled</source>
        <translation>Dieser Korrektursatz kann nicht eingeschaltet werden</translation>
    </message>
    <message>
        <source>%1 defect%2</source>
        <translation>%1 Defekt%2</translation>
    </message>
</context>
<context>
    <name>TreeModel</name>
    <message>
        <source>Single Pixel</source>
        <translation>Einzelpixel</translation>
    </message>
    <message>
        <source>Pixel Column</source>
        <translation>Pixelspalte</translation>
    </message>
    <message>
        <source>Pixel Row</source>
        <translation>Pixelzeile</translation>
    </message>
    <message>
        <source>Cluster</source>
        <translation>Cluster</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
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
        <translation>Änderungen werden erst wirksam, wenn die Erkennung gestartet wird.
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
        <translation>Warnung, Belichtung zu hoch! Die Erkennung dauert ca. %1 Sekunden</translation>
    </message>
    <message>
        <source>Gain must be a number.</source>
        <translation>Die Verstärkung muss eine Zahl sein.</translation>
    </message>
</context>
<context>
    <name>onboardDialog</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Here are few tips for a quick start. You can find detailed information and useful links in our technical documentation.</source>
        <translation>Hier sind einige Tipps für einen schnellen Einstieg. Ausführliche Informationen und nützliche Links finden Sie in unserer technischen Dokumentation.</translation>
    </message>
    <message>
        <source>In the camera list panel on the left, click the camera you want to open.</source>
        <translation>Klicken Sie in der Kameraliste links auf die Kamera, die Sie öffnen möchten.</translation>
    </message>
    <message>
        <source>The Pixel list on the right automatically reads defective pixels from the user correction set in your camera. They are listed in green.</source>
        <translation>Die Pixelliste rechts liest die defekten Pixel automatisch aus dem Benutzer-Korrektursatz Ihrer Kamera. Sie werden grün aufgeführt.</translation>
    </message>
    <message>
        <source>The Select tool adds pixels to the Pixel list. Before you upload them to the camera, they are listed in blue.</source>
        <translation>Das Auswahlwerkzeug fügt Pixel zur Pixelliste hinzu. Bevor Sie sie zur Kamera übertragen, werden sie blau aufgeführt.</translation>
    </message>
    <message>
        <source>The Grab tool moves the visible image section.</source>
        <translation>Das Greifwerkzeug verschiebt den sichtbaren Bildausschnitt.</translation>
    </message>
    <message>
        <source>The Erase tool removes pixles from the Pixel list.</source>
        <translation>Das Radierwerkzeug entfernt Pixel aus der Pixelliste.</translation>
    </message>
    <message>
        <source>To learn the other button functionalities and available shortcuts, mouse over a button and read the tooltip.</source>
        <translation>Die weiteren Funktionen der Schaltflächen und ihre Tastenkürzel zeigt der Tooltip, wenn Sie mit der Maus über eine Schaltfläche fahren.</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/icons/resources/Group 37.svg&quot;/&gt;&lt;br/&gt;
Cameras</source>
        <translation>&lt;img src=&quot;:/icons/resources/Group 37.svg&quot;/&gt;&lt;br/&gt;
Kameras</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/icons/resources/Group 43.svg&quot;/&gt;&lt;br/&gt;
Pixel list</source>
        <translation>&lt;img src=&quot;:/icons/resources/Group 43.svg&quot;/&gt;&lt;br/&gt;
Pixelliste</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/icons/resources/Group 29.svg&quot;/&gt;&lt;br/&gt;
Select Tool (press 1)</source>
        <translation>&lt;img src=&quot;:/icons/resources/Group 29.svg&quot;/&gt;&lt;br/&gt;
Auswahlwerkzeug (Taste 1)</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/icons/resources/Group 35.svg&quot;/&gt;&lt;br/&gt;
Grab Tool (press 2)</source>
        <translation>&lt;img src=&quot;:/icons/resources/Group 35.svg&quot;/&gt;&lt;br/&gt;
Greifwerkzeug (Taste 2)</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/icons/resources/Group 39.svg&quot;/&gt;&lt;br/&gt;
Erase Tool (press 3)</source>
        <translation>&lt;img src=&quot;:/icons/resources/Group 39.svg&quot;/&gt;&lt;br/&gt;
Radierwerkzeug (Taste 3)</translation>
    </message>
</context>
<context>
    <name>welcomeWidget</name>
    <message>
        <source>Tarvello</source>
        <translation>Tarvello</translation>
    </message>
    <message>
        <source>Welcome to Tarvello</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Let us show you how to get started with
Tarvello.</source>
        <translation>Wir zeigen Ihnen den
Einstieg in Tarvello.</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Los geht&apos;s</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>Nein danke</translation>
    </message>
</context>
</TS>
