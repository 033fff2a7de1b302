<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AsynchronousCameraController</name>
    <message>
        <source>Camera can&apos;t be opened, 
 because could be in use by another application, or isn&apos;t on the list</source>
        <translation>Die Kamera kann nicht geöffnet werden, 
 da sie von einer anderen Anwendung verwendet werden könnte oder nicht in der Liste steht</translation>
    </message>
    <message>
        <source>Cannot open camera stream</source>
        <translation>Der Kamerastream kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Camera is in use by another application</source>
        <translation>Die Kamera wird von einer anderen Anwendung verwendet</translation>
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
</TS>
