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
    <name>HDRShortcutWindow</name>
    <message>
        <source>Shortcut Window Title</source>
        <translation>Tastaturkürzel</translation>
    </message>
    <message>
        <source>Shortcut Title</source>
        <translation>Tastaturkürzel</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>im Browser öffnen</translation>
    </message>
    <message>
        <source>Tooltip im Browser öffnen</source>
        <translation>Die Liste der Tastaturkürzel im Web-Browser öffnen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Shortcut Window verlassen</source>
        <translation>Das Fenster der Tastaturkürzel schließen</translation>
    </message>
    <message>
        <source>Category [Menu]</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Category [Other]</source>
        <translation>Bildansicht</translation>
    </message>
    <message>
        <source>Category [RawModule]</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>[Menu]newprojectact</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>[Menu]openProjectAct</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAct</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAsAct</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>[Menu]loadImageAct</source>
        <translation>Einzelbild laden</translation>
    </message>
    <message>
        <source>[Menu]loadExposureLatitudeAct</source>
        <translation>Belichtungsreihe laden</translation>
    </message>
    <message>
        <source>[Menu]saveResultImageAct</source>
        <translation>Ergebnisbild speichern</translation>
    </message>
    <message>
        <source>[Menu]sendResultImageToAct</source>
        <translation>Ergebnisbild senden an</translation>
    </message>
    <message>
        <source>[Menu]exportExposureSeriesAct</source>
        <translation>Belichtungsreihe exportieren</translation>
    </message>
    <message>
        <source>[Menu]exitAct</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>[Menu]rawModuleAct</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>[Menu]editExposureLatitudeAct</source>
        <translation>Belichtungsreihe bearbeiten</translation>
    </message>
    <message>
        <source>[Menu]rawDevelopmentAct</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>[Menu]restoreDefaultWindowStateAct</source>
        <translation>Fensteranordnung zurücksetzen</translation>
    </message>
    <message>
        <source>[Menu]propertiesAct</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>[Menu]homepageAct</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>[Menu]helpAct</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>[Menu]aboutAct</source>
        <translation>Über Lumivex Halvero</translation>
    </message>
    <message>
        <source>[Menu]showExifAct</source>
        <translation>EXIF-Informationen zeigen</translation>
    </message>
    <message>
        <source>[Menu]showHistogramMenuAct</source>
        <translation>Histogramm zeigen</translation>
    </message>
    <message>
        <source>[Menu]showFullscreenAct</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>[Menu]frameColorAct</source>
        <translation>Rahmenfarbe</translation>
    </message>
    <message>
        <source>[Other]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[Other]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[Other]zoomActualSize</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>[RawModule]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[RawModule]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>KEY_PgU</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>KEY_PgD</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>KEY_Up</source>
        <translation>Pfeil oben</translation>
    </message>
    <message>
        <source>KEY_Down</source>
        <translation>Pfeil unten</translation>
    </message>
    <message>
        <source>KEY_Left</source>
        <translation>Pfeil links</translation>
    </message>
    <message>
        <source>KEY_Right</source>
        <translation>Pfeil rechts</translation>
    </message>
    <message>
        <source>KEY_Shift</source>
        <translation>Umsch</translation>
    </message>
    <message>
        <source>KEY_Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>KEY_Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>KEY_Del</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>KEY_Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>KEY_Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>KEY_Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>KEY_End</source>
        <translation>Ende</translation>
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
