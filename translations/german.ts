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
