<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Program</name>
    <message>
        <source>VERSION_NAME LUMIVEX</source>
        <translation>Lumivex Halvero</translation>
    </message>
    <message>
        <source>EDITION_NAME_FULL</source>
        <translation>Pro</translation>
    </message>
    <message>
        <source>64-Bit</source>
        <translation>64-Bit</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Lumivex Halvero Start</source>
        <translation>&lt;html&gt;&lt;body style="text-align:center"&gt;&lt;p&gt;&lt;img src="images\startup.png" width="280"&gt;&lt;/p&gt;&lt;h2&gt;Lumivex Halvero&lt;/h2&gt;&lt;p&gt;HDR-Bilder aus Belichtungsreihen: laden, verschmelzen, Tonwerte abbilden, speichern.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Ein Bild bearbeiten:&lt;/b&gt; Datei &amp;gt; lumivex halvero Einzelbild laden... oder das Bild auf das Fenster ziehen.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Eine Belichtungsreihe verschmelzen:&lt;/b&gt; Datei &amp;gt; Belichtungsreihe laden... und zwei oder mehr Aufnahmen desselben Motivs mit verschiedener Belichtung w&amp;auml;hlen.&lt;/p&gt;&lt;p&gt;&lt;a href="CODE_HOMEPAGEURL"&gt;Homepage&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
</TS>
