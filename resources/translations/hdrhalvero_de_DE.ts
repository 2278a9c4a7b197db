<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>BatchFiles</name>
    <message>
        <source>Das Bild ist kleiner als 500 x 500 Pixel.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Benchmark</name>
    <message>
        <source>Tonemapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details extrahieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skizze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddOnManager</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Datei ist größer als 1 MiB und damit kein Addon; sie wird nicht gelesen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dieses Addon ist nicht kompatibel zu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dieses Addon benötigt mindestens die Programmversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ihre Programmversion ist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon importiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich importiert.</source>
        <translation>Das Addon wurde erfolgreich importiert.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Addon-Verwaltungsdatei %1 ist beschädigt; die Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Addon-Verwaltungsdatei %1 ist beschädigt und wurde als %2 beiseitegelegt; die Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten keine importierten Addons gefunden werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erfordert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>veränderte Dateien wurden festgestellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEUSTART erforderlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktivierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deaktivierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie das Addon wirklich entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich entfernt.</source>
        <translation>Das Addon wurde erfolgreich entfernt.</translation>
    </message>
    <message>
        <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halvero Effekte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>Compare Window</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Senkrechte Trennlinie: links das Bild vor dem Bearbeitungsschritt, rechts danach</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Waagerechte Trennlinie: oben das Bild vor dem Bearbeitungsschritt, unten danach</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Diagonale Trennlinie von oben rechts nach unten links</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Diagonale Trennlinie von oben links nach unten rechts</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Seiten tauschen: das Bild vor und nach dem Bearbeitungsschritt wechseln die Seiten</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Helligkeitsbereich markieren ein/aus</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Art der Markierung: an den Schwellen, zwischen den Schwellen oder außerhalb</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Untere und obere Helligkeitsschwelle; Doppelklick auf einen Regler setzt ihn zurück</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>ItemDesc_Aspect_Foto</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
        <translation>Mittelformat 4,5 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Mittelformat 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Mittelformat 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Mittelformat 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Pocketfilm</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>Kassettenfilm 126</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>Kleinbild-Halbformat</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Kleinstbildfilm 8 x 11</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Portraet</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_A4</source>
        <translation>DIN A4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_B4</source>
        <translation>DIN B4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_C4</source>
        <translation>DIN C4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_D4</source>
        <translation>DIN D4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Goldener_Schnitt</source>
        <translation>Goldener Schnitt</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Postkarte</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Postkarte groß</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>Postkarte US</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>Postkarte US groß</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>Frei A:B</translation>
    </message>
    <message>
        <source>(hoch)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Belichtungsreihe zuschneiden</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Bild zuschneiden</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Auswahl im gewählten Seitenverhältnis zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Seitenverhältnis der Auswahl</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Breite des Seitenverhältnisses</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Höhe des Seitenverhältnisses</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>Keine Hilfslinien</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Hilfslinien im Goldenen Schnitt</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Hilfslinien in Dritteln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Goldene Spirale</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Goldene Spirale waagerecht spiegeln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Goldene Spirale senkrecht spiegeln</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Bildunterschrift, die in das gespeicherte Bild geschrieben wird</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Bildunterschrift auf abgedunkeltem Hintergrund</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Kleine Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Mittlere Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Große Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Bildunterschrift am unteren Rand</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Bildunterschrift am oberen Rand</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Auswahl, Seitenverhältnis und Bildunterschrift zurücksetzen</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Ausschnitt und Bildunterschrift übernehmen und speichern</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Fenster schließen, ohne etwas zu ändern</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Alle Bilder der Belichtungsreihe auf die Auswahl zuschneiden</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Fenster schließen, ohne die Belichtungsreihe zu ändern</translation>
    </message>
</context>
<context>
    <name>CDocument</name>
    <message>
        <source>Es ist kein Bild geladen.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CExposureBatch</name>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>Die geladene Bilddatei hat nicht die passende Auflösung.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalisiere Gewichtungsmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätte Gewichtungsmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrausche HDR-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatischer Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge Luminanz-Karte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Das Projekt konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometrie-Editor</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Form der Geometrie: von der Raute über die Ellipse zum Rechteck</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Schärfe des Rands der Geometrie</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Stärke der Geometrie</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Alle Geometrien löschen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Positive Geometrie hinzufügen: der Filter wirkt nur darin</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Negative Geometrie hinzufügen: der Filter wirkt darin nicht</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Ausgewählte Geometrie umkehren (positiv/negativ)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Ausgewählte Geometrie duplizieren</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Ausgewählte Geometrie löschen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Alle Geometrien umkehren</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Keine Geometrie in der Vorschau anzeigen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Nur die ausgewählte Geometrie in der Vorschau anzeigen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Alle Geometrien in der Vorschau anzeigen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Nächste Geometrie auswählen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Vorherige Geometrie auswählen</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Fenster schließen; alle Änderungen bleiben erhalten</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPostProcessing</name>
    <message>
        <source>Keine Nachbearbeitungsoperatoren in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist ein Ordner, keine Presetdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist mit %1 Bytes zu groß für eine Presetdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist in UTF-16 geschrieben; Presetdateien sind 8-Bit-Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1 endet mit einem Backslash; der Abschnitt %2 der nächsten Zeile wird als Teil ihres Werts gelesen und fällt weg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Nummerierung der Operatoren springt bei %1 (erwartet %2); nicht gelesen: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Kernelname enthält ein NUL-Zeichen; der Operator wird übergangen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Operator %2 ist kein bekannter Nachbearbeitungsoperator und wird übergangen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Operatoren; ein Preset hat höchstens %2; das Preset wird nicht geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Operatoren zu den vorhandenen %2; ein Preset hat höchstens %3; nichts wird angefügt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: mehr als %2 Parameter; ein Operator hat höchstens %2; das Preset wird nicht geladen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CProjectFile</name>
    <message>
        <source>Die Projektdatei ist unvollständig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei ist beschädigt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Belichtungsreihe der Projektdatei fehlt oder ist beschädigt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Datei des Projekts fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Datei des Projekts hat nicht die erwartete Länge.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei ist nicht lesbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei ist leer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei ist zu groß für eine Projektdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei ist keine Textdatei (binäre Daten oder UTF-16).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Zahl von Belichtungen (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Bildgröße.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Belichtungen der Projektdatei sind synthetisch; es gibt kein Bild, aus dem sie entstehen könnten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für die Belichtungsreihe der Projektdatei (%1 x %2 Pixel, %3 Belichtungen) reicht der Speicher nicht: %4 MB nötig, %5 MB frei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Pfad ist eine Schleife symbolischer Verweise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist nicht zugänglich: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Pfad ist ein Ordner, keine Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Pfad ist eine Pipe (FIFO), keine gewöhnliche Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Pfad ist keine gewöhnliche Datei (Gerät oder Socket).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei oder ihr Datenordner fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei stammt von einer neueren Version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt nicht geladen: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>es nennt %1, das keine Speicherung anlegt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Datenordner %1 ist ein symbolischer Verweis oder kein Ordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist ein symbolischer Verweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist nicht, was die Speicherung dort anlegt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Protokoll einer unterbrochenen Speicherung %1 wird nicht ausgeführt und bleibt liegen: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>es ist beschädigt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine unterbrochene Speicherung von %1 kann nicht abgeschlossen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 ist nicht zugänglich: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 ist keine gewöhnliche Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner von %1 erlaubt keine Dateisperren (%2): eine Speicherung durch ein anderes Programm zur gleichen Zeit wird nicht abgewartet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert; es wird gewartet, bis es fertig ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModule</name>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>Unbearbeitet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Defaults</source>
        <translation>Alle Einstellungen auf die Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Anwenden</source>
        <translation>Die Einstellungen auf alle Belichtungen anwenden und das Fenster schließen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Schließen</source>
        <translation>Das Fenster schließen, ohne die Einstellungen anzuwenden</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleCheckBoxDescContainer</name>
    <message>
        <source>Automatisch einpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window DistortionAutofit</source>
        <translation>Passt das korrigierte Bild automatisch in den Rahmen ein.</translation>
    </message>
    <message>
        <source>360-Grad Panorama-Modus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window PanoramaMode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama, dessen linker und rechter Rand aneinander anschließen.</translation>
    </message>
</context>
<context>
    <name>CRawModuleControls</name>
    <message>
        <source>tooltip Raw Adjust Window Grid</source>
        <translation>Hilfsgitter über der Vorschau ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Grid Size</source>
        <translation>Abstand der Gitterlinien</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
        <translation>Eine neutrale Farbe in der Vorschau aufnehmen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
        <translation>Die Farbe des Weißabgleichs zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Group Defaults</source>
        <translation>Diesen Bereich auf die Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Bereich zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleExposure</name>
    <message>
        <source>Masterbild</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleOptions</name>
    <message>
        <source>tooltip Raw Adjust Window Preview Mode</source>
        <translation>Vorschaumodus: die Vorschau auf dem Vorschaubild statt auf dem Bild in voller Größe berechnen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Smooth Transform</source>
        <translation>Die Vorschau geglättet skalieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Zoom</source>
        <translation>Vergrößerung der Vorschau</translation>
    </message>
</context>
<context>
    <name>CRawModuleProfileControls</name>
    <message>
        <source>Profile (%1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Profile</source>
        <translation>Setzt die Einstellungen auf das gewählte Profil zurück.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Profiles</source>
        <translation>Die gespeicherten Kameraprofile; das Profil der aktuellen Kamera wird automatisch angelegt.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Save Profile</source>
        <translation>Speichert die Einstellungen im gewählten Profil.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Set Auto Profile</source>
        <translation>Wählt das Profil der aktuellen Kamera.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Profil &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das Profil gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleSelector</name>
    <message>
        <source>tooltip Raw Adjust Window Category Selector All</source>
        <translation>Alle Bereiche zeigen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Category Selector %1</source>
        <translation>Nur den Bereich „%1“ zeigen</translation>
    </message>
</context>
<context>
    <name>CRawModuleSliderDescContainer</name>
    <message>
        <source>Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kalt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
        <translation>Farbtemperatur des Weißabgleichs in Kelvin: nach links kühler, nach rechts wärmer.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
        <translation>Qualität von Entrauschen und Schärfen: höhere Werte arbeiten gründlicher und langsamer.</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
        <translation>Stärke der Rauschminderung in der Helligkeit.</translation>
    </message>
    <message>
        <source>Farbwolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
        <translation>Entfernt farbige Rauschwolken.</translation>
    </message>
    <message>
        <source>Banding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
        <translation>Entfernt Streifen im Bild (Banding).</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>glatt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
        <translation>Glättet feine Strukturen.</translation>
    </message>
    <message>
        <source>Hotpixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
        <translation>Entfernt einzelne helle Fehlpixel.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
        <translation>Stärke der Schärfung.</translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
        <translation>Verschiebt die Farben zwischen Cyan und Rot.</translation>
    </message>
    <message>
        <source>Magenta/Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
        <translation>Verschiebt die Farben zwischen Magenta und Grün.</translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
        <translation>Verschiebt die Farben zwischen Gelb und Blau.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
        <translation>Helligkeit der Weißtöne.</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß CyanRot</source>
        <translation>Tönung der Weißtöne zwischen Cyan und Rot.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
        <translation>Tönung der Weißtöne zwischen Magenta und Grün.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
        <translation>Tönung der Weißtöne zwischen Gelb und Blau.</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
        <translation>Helligkeit der Schwarztöne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
        <translation>Tönung der Schwarztöne zwischen Cyan und Rot.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
        <translation>Tönung der Schwarztöne zwischen Magenta und Grün.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
        <translation>Tönung der Schwarztöne zwischen Gelb und Blau.</translation>
    </message>
    <message>
        <source>Brillianz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brilliant</source>
        <translation>brillant</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
        <translation>Gibt dem Bild mehr Brillanz.</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
        <translation>Helligkeit des Bildes.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
        <translation>Helligkeit, die sich dem Bildinhalt anpasst.</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
        <translation>Kontrast des Bildes.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>heller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten</source>
        <translation>Hellt die Schatten auf oder dunkelt sie ab.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter</source>
        <translation>Hellt die Lichter auf oder dunkelt sie ab.</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
        <translation>Helligkeit, die zu Schwarz wird.</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
        <translation>Helligkeit, die zu Weiß wird.</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit</source>
        <translation>Kontrast großer Strukturen: nach links weicher, nach rechts klarer.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
        <translation>Anteil der Klarheit in den Schatten.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
        <translation>Anteil der Klarheit in den Mitteltönen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
        <translation>Anteil der Klarheit in den Lichtern.</translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
        <translation>Kontrast feiner Strukturen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
        <translation>Anteil der Mikrodetails in den Schatten.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
        <translation>Anteil der Mikrodetails in den Mitteltönen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
        <translation>Anteil der Mikrodetails in den Lichtern.</translation>
    </message>
    <message>
        <source>Aberrationsk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
        <translation>Entfernt Farbsäume an kontrastreichen Kanten (chromatische Aberration).</translation>
    </message>
    <message>
        <source>Leuchtkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
        <translation>Sättigung der Farben.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>farbig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Schatten</source>
        <translation>Farbigkeit der Schatten.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Lichter</source>
        <translation>Farbigkeit der Lichter.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Rot</source>
        <translation>Stärke der roten Töne.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Orange</source>
        <translation>Stärke der orangen Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Gelb</source>
        <translation>Stärke der gelben Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Grün</source>
        <translation>Stärke der grünen Töne.</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Himmelblau</source>
        <translation>Stärke der himmelblauen Töne.</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Königsblau</source>
        <translation>Stärke der königsblauen Töne.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Violett</source>
        <translation>Stärke der violetten Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Magenta</source>
        <translation>Stärke der Magentatöne.</translation>
    </message>
    <message>
        <source>Randlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
        <translation>Hellt die Bildränder auf oder dunkelt sie ab (Vignettierung).</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
        <translation>Korrigiert tonnen- oder kissenförmige Verzeichnung des Objektivs.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
        <translation>Dreht das Bild.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hinten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
        <translation>Korrigiert die vertikale Perspektive.</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
        <translation>Korrigiert die horizontale Perspektive.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>größer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
        <translation>Vergrößert oder verkleinert das Bild.</translation>
    </message>
    <message>
        <source>Trapez L-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
        <translation>Trapezkorrektur zwischen linkem und rechtem Rand.</translation>
    </message>
    <message>
        <source>Trapez O-U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
        <translation>Trapezkorrektur zwischen oberem und unterem Rand.</translation>
    </message>
    <message>
        <source>Strecken L-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
        <translation>Streckt das Bild nach links oder rechts.</translation>
    </message>
    <message>
        <source>Strecken O-U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
        <translation>Streckt das Bild nach oben oder unten.</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schmal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>breit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
        <translation>Ändert das Seitenverhältnis des Bildes.</translation>
    </message>
    <message>
        <source>Verschiebung L-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
        <translation>Verschiebt das Bild nach links oder rechts.</translation>
    </message>
    <message>
        <source>Verschiebung O-U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
        <translation>Verschiebt das Bild nach oben oder unten.</translation>
    </message>
    <message>
        <source>Dunst &amp; Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX DunstNebel</source>
        <translation>Entfernt Dunst und Nebel.</translation>
    </message>
    <message>
        <source>Spitzlichter retten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
        <translation>Holt Zeichnung in den Spitzlichtern zurück.</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Sepia</source>
        <translation>Sepiatönung.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Filmkorn</source>
        <translation>Fügt Filmkorn hinzu.</translation>
    </message>
    <message>
        <source>Verlauf oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
        <translation>Verlaufsfilter vom oberen Rand.</translation>
    </message>
    <message>
        <source>Verlauf unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
        <translation>Verlaufsfilter vom unteren Rand.</translation>
    </message>
    <message>
        <source>Verlauf links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Links</source>
        <translation>Verlaufsfilter vom linken Rand.</translation>
    </message>
    <message>
        <source>Verlauf rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
        <translation>Verlaufsfilter vom rechten Rand.</translation>
    </message>
</context>
<context>
    <name>CRawModuleSpinBoxDescContainer</name>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
        <translation>Rot-, Grün- und Blauanteil der Farbe, die weiß werden soll; die Farbe kann mit der Pipette aus dem Bild genommen werden.</translation>
    </message>
</context>
<context>
    <name>CRawModuleValueContainer</name>
    <message>
        <source>Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen / Schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CResultSaveCommands</name>
    <message>
        <source>MyImage</source>
        <translation>Mein Bild</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Vorschau-Modus! Vor dem Übertragen neu berechnen?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_MainControls</name>
    <message>
        <source>tooltip Selective Painter Window 1-Zu-1 Zoom</source>
        <translation>Ansicht in Originalgröße (1:1)</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Zoom</source>
        <translation>Vergrößerung der Malansicht</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskContainer</name>
    <message>
        <source>Maske laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist kein lesbares Bild.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Bild hat %1 x %2 Pixel, die Maske %3 x %4 Pixel. Es kann nur ein Bild in der Größe der Maske geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_MaskControls</name>
    <message>
        <source>mask_standard_originalblend</source>
        <translation>Original einblenden</translation>
    </message>
    <message>
        <source>mask_standard_expose_pos</source>
        <translation>Belichtung +</translation>
    </message>
    <message>
        <source>mask_standard_expose_neg</source>
        <translation>Belichtung −</translation>
    </message>
    <message>
        <source>mask_standard_colorize_pos</source>
        <translation>Farbe +</translation>
    </message>
    <message>
        <source>mask_standard_colorize_neg</source>
        <translation>Farbe −</translation>
    </message>
    <message>
        <source>mask_standard_hueshift</source>
        <translation>Farbton verschieben</translation>
    </message>
    <message>
        <source>mask_standard_sharpen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>mask_standard_blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>mask_standard_details_pos</source>
        <translation>Details +</translation>
    </message>
    <message>
        <source>mask_standard_details_neg</source>
        <translation>Details −</translation>
    </message>
    <message>
        <source>mask_standard_contrast_pos</source>
        <translation>Kontrast +</translation>
    </message>
    <message>
        <source>mask_standard_contrast_neg</source>
        <translation>Kontrast −</translation>
    </message>
    <message>
        <source>Mask control</source>
        <translation>Maskensteuerung</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Standard</source>
        <translation>Effektmasken: Belichtung, Farbe, Schärfe, Details und Kontrast gezielt ändern.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Composite</source>
        <translation>Montagemasken: ein anderes Bild in die bemalte Fläche einblenden.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Texture</source>
        <translation>Texturmasken: eine Textur über die bemalte Fläche legen.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Subtype Selector</source>
        <translation>Die Maske, auf die gemalt wird. Ein grünes Quadrat markiert eingeschaltete Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Activate Mask</source>
        <translation>Gewählte Maske ein- oder ausschalten.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Intensity</source>
        <translation>Stärke, mit der die gewählte Maske wirkt.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Remove Mask</source>
        <translation>Gewählte Maske mit allen Einstellungen löschen.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Undo</source>
        <translation>Letzte Änderung der Maske rückgängig machen.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Invert Mask</source>
        <translation>Maske umkehren.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Clear Mask</source>
        <translation>Maske leeren.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Copy Mask</source>
        <translation>Maske in die Zwischenablage kopieren.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask</source>
        <translation>Maske aus der Zwischenablage einfügen.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Save Mask</source>
        <translation>Maske als Graustufenbild speichern.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Load Mask</source>
        <translation>Maske aus einem Bild laden.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Defaults</source>
        <translation>Regler der Maske auf ihre Standardwerte setzen.</translation>
    </message>
    <message>
        <source>mask_composite_%1</source>
        <translation>Bildmontage %1</translation>
    </message>
    <message>
        <source>mask_texture_%1</source>
        <translation>Textur %1</translation>
    </message>
    <message>
        <source>Maske Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Selector</source>
        <translation>Bild für die Komposition wählen. Es wird auf die Größe des Bildes skaliert.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Tiling</source>
        <translation>Bild kacheln.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Auto Aspect</source>
        <translation>Seitenverhältnis des Bildes beibehalten.</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Aspect</source>
        <translation>Seitenverhältnis des Bildes.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Zoom</source>
        <translation>Vergrößerung des Bildes.</translation>
    </message>
    <message>
        <source>Scroll horizontal</source>
        <translation>Waagerecht</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Horizontal</source>
        <translation>Bild waagerecht verschieben.</translation>
    </message>
    <message>
        <source>Scroll vertical</source>
        <translation>Senkrecht</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Vertical</source>
        <translation>Bild senkrecht verschieben.</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Luminance</source>
        <translation>Helligkeit des Bildes.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Selector</source>
        <translation>Textur wählen.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Scale</source>
        <translation>Größe der Textur.</translation>
    </message>
    <message>
        <source>Specularity</source>
        <translation>Glanz</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Specularity</source>
        <translation>Glanz der Textur.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Luminance</source>
        <translation>Helligkeit der Textur.</translation>
    </message>
    <message>
        <source>Image structure</source>
        <translation>Bildstruktur</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Image Structure</source>
        <translation>Wie stark die Struktur des Bildes durch die Textur scheint.</translation>
    </message>
    <message>
        <source>Distortion horizontal</source>
        <translation>Verzerrung waagerecht</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Horizontal</source>
        <translation>Waagerechte Verzerrung der Textur.</translation>
    </message>
    <message>
        <source>Distortion vertical</source>
        <translation>Verzerrung senkrecht</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Vertical</source>
        <translation>Senkrechte Verzerrung der Textur.</translation>
    </message>
    <message>
        <source>Color source</source>
        <translation>Farbquelle</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Color source</source>
        <translation>Farbe aus der Textur oder aus dem Bild.</translation>
    </message>
    <message>
        <source>Das Bild %1 konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_MaskDisplayControls</name>
    <message>
        <source>Mask opacity</source>
        <translation>Maskendeckkraft</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Opacity</source>
        <translation>Deckkraft, mit der die gewählte Maske über dem Bild gezeigt wird.</translation>
    </message>
</context>
<context>
    <name>CSePa_PageControls</name>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Close</source>
        <translation>Fenster schließen; die Masken bleiben im Projekt erhalten</translation>
    </message>
</context>
<context>
    <name>CSePa_PaintControls</name>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add</source>
        <translation>Malen: der Pinsel fügt der gewählten Maske hinzu.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add Clip</source>
        <translation>Malen bis zur Deckkraft: der Pinsel fügt hinzu, höchstens bis zur eingestellten Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract</source>
        <translation>Radieren: der Pinsel nimmt von der gewählten Maske weg.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract Clip</source>
        <translation>Radieren bis zur Deckkraft: der Pinsel nimmt weg, höchstens bis hinab zur eingestellten Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Fill</source>
        <translation>Füllen: ein Klick füllt die gewählte Maske mit der eingestellten Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Fill</source>
        <translation>Füllender Pinsel: wirkt gleichmäßig über seine ganze Fläche.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Raycast</source>
        <translation>Strahlenpinsel: wirkt von der Mitte aus und verliert an Kanten im Bild an Kraft.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Color</source>
        <translation>Auswahl nach Farbe: erfasst Bildbereiche ähnlicher Farbe.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Luminanz</source>
        <translation>Auswahl nach Helligkeit: erfasst Bildbereiche ähnlicher Helligkeit.</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Size</source>
        <translation>Größe des Pinsels.</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Tolerance</source>
        <translation>Toleranz der Auswahl: wie weit Farbe oder Helligkeit abweichen dürfen.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Opacity</source>
        <translation>Deckkraft des Pinsels und der Füllung.</translation>
    </message>
    <message>
        <source>Edgedetect</source>
        <translation>Kantenerkennung</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Edgedetect</source>
        <translation>Kantenerkennung: wie stark der Pinsel an Kanten im Bild haltmacht.</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Softness</source>
        <translation>Weichheit des Pinselrands.</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSelectivePainter</name>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selektives Malen</translation>
    </message>
    <message>
        <source>Die Masken haben die Größe %1 x %2, das Bild hat %3 x %4 Pixel. Die Masken bleiben erhalten; der Selective Painter öffnet erst wieder bei gleicher Größe.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSendToCommands</name>
    <message>
        <source>MyImage</source>
        <translation>Mein Bild</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Exportordner „%1“ ist kein privater Ordner dieses Benutzers (eine Verknüpfung oder für andere offen). Es wird nichts darin gespeichert oder gelöscht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App konnte nicht gestartet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSequencePlayer</name>
    <message>
        <source>Sequence Player</source>
        <translation>Bildsequenz-Player</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Enable Image Blend</source>
        <translation>Benachbarte Belichtungen ineinander überblenden</translation>
    </message>
    <message>
        <source>Gewichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Weight Blend</source>
        <translation>Wie stark die Gewichtung der Belichtungen das Bild prägt</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode PingPong</source>
        <translation>Hin und zurück abspielen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Forward</source>
        <translation>Vorwärts in Schleife abspielen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Backward</source>
        <translation>Rückwärts in Schleife abspielen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Play Pause</source>
        <translation>Abspielen oder anhalten</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Speed</source>
        <translation>Abspielgeschwindigkeit</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Defaults</source>
        <translation>Standardwerte wiederherstellen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Close</source>
        <translation>Fenster schließen</translation>
    </message>
</context>
<context>
    <name>CSeriesCropCommands</name>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird angepasst</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSeriesGeometryCommands</name>
    <message>
        <source>Berechne Post Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CStencilPainter</name>
    <message>
        <source>Stencil Painter</source>
        <translation>Stempelretusche</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Zoom</source>
        <translation>Vergrößerung der großen Ansicht. Ein Doppelklick auf freie Bildfläche zeigt das ganze Bild.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Variation</source>
        <translation>Variationsansicht: macht Staub, Flecken und Kratzer deutlich sichtbar.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Variation Intensity</source>
        <translation>Stärke der Variationsansicht.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Active</source>
        <translation>Korrekturen in der großen Ansicht an- oder ausschalten.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Sources</source>
        <translation>Quellbereiche aller Korrekturen anzeigen.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Recalc All</source>
        <translation>Die automatischen Quellbereiche aller Korrekturen neu suchen.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete All</source>
        <translation>Alle Korrekturen löschen.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil</source>
        <translation>Neue Korrektur: danach auf die Stelle im Bild klicken, die korrigiert werden soll.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil Size</source>
        <translation>Größe neuer Korrekturen.</translation>
    </message>
    <message>
        <source>Selektierter Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Size</source>
        <translation>Größe der ausgewählten Korrektur; ihr Quellbereich wird danach neu gesucht.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Best Match</source>
        <translation>Den Quellbereich der ausgewählten Korrektur wieder automatisch suchen.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete</source>
        <translation>Die ausgewählte Korrektur löschen.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Finish</source>
        <translation>Das Fenster schließen; die Korrekturen bleiben für das nächste Öffnen erhalten.</translation>
    </message>
    <message>
        <source>Korrektureinheiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Korrekturen löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrektur löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Texturauswahl</translation>
    </message>
</context>
<context>
    <name>CToolWindowOpeners</name>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selektives Malen</translation>
    </message>
    <message>
        <source>Der Selective Painter malt Masken über das Ergebnis der Nachbearbeitung. Bitte zuerst ein Bild nachbearbeiten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUndoPoint</name>
    <message>
        <source>Der Ordner %1 ist nicht zugänglich: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist ein symbolischer Verweis; ein Undo-Punkt folgt ihm nicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist kein Ordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht alle Dateien des Undo-Punkts in %1 konnten geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRAboutWindow</name>
    <message>
        <source>Über LUMIVEX Halvero</source>
        <translation>Über Lumivex Halvero</translation>
    </message>
    <message>
        <source>LUMIVEX About copyright text &amp; links</source>
        <translation>&lt;span&gt;© 2026 Lumivex&lt;/span&gt;&lt;/H4&gt;&lt;p&gt;Alle Rechte vorbehalten.&lt;br&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Homepage von Lumivex Halvero&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About credits Liste</source>
        <translation>&lt;p&gt;Lumivex Halvero wird vom Lumivex-Team entwickelt.&lt;/p&gt;&lt;p&gt;Symbole: der Silk-Symbolsatz von Mark James (famfamfam.com), unter der Lizenz Creative Commons Namensnennung 2.5 (&lt;a href=&quot;https://creativecommons.org/licenses/by/2.5/&quot;&gt;Lizenz&lt;/a&gt;). Die Verlaufsvorgaben, das Logo, die Pfeile und die Mauszeiger sind eigene Zeichnungen.&lt;/p&gt;&lt;p&gt;Unser Dank gilt den Autorinnen und Autoren der unten genannten freien Bibliotheken, ohne die es dieses Programm nicht gäbe.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About License Liste</source>
        <translation>&lt;p&gt;&lt;b&gt;Qt 6&lt;/b&gt; (libQt6Core, libQt6Gui, libQt6Widgets, libQt6Network, libQt6Concurrent, libQt6Xml): das Anwendungsgerüst der Oberfläche, genutzt unter der GNU Lesser General Public License Version 3 (LGPL 3). Die Bibliotheken sind dynamisch gebunden und können durch andere Builds derselben Version ersetzt werden. &lt;a href=&quot;https://www.gnu.org/licenses/lgpl-3.0.html&quot;&gt;Lizenztext&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;FreeImage&lt;/b&gt; (libfreeimage): Lesen und Schreiben der Bilddateien, genutzt unter der FreeImage Public License 1.0; FreeImage nutzt seinerseits libjpeg, libpng, LibRaw, OpenEXR, OpenJPEG, libwebp und JPEG XR unter deren eigenen Lizenzen. &lt;a href=&quot;https://freeimage.sourceforge.io/license.html&quot;&gt;Lizenztext&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;LibTIFF&lt;/b&gt; (libtiff): Metadaten von TIFF-Dateien, unter der freizügigen libtiff-Lizenz (BSD-artig). &lt;a href=&quot;https://libtiff.gitlab.io/libtiff/project/license.html&quot;&gt;Lizenztext&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;zlib&lt;/b&gt; (libz): Kompression der Projektpuffer, unter der zlib-Lizenz. &lt;a href=&quot;https://zlib.net/zlib_license.html&quot;&gt;Lizenztext&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;OpenCL ICD Loader&lt;/b&gt; (libOpenCL): Zugang zu den Grafikprozessoren, zur Laufzeit geladen, unter der BSD-2-Clause-Lizenz.&lt;/p&gt;&lt;p&gt;&lt;b&gt;libglvnd&lt;/b&gt; (libOpenGL, libGLX): die OpenGL-Verteilerbibliotheken, mit denen die Oberfläche zeichnet, unter einer MIT-artigen Lizenz.&lt;/p&gt;&lt;p&gt;Die C- und C++-Laufzeitbibliotheken des GNU-Systems (glibc, libstdc++) werden unter der LGPL 2.1 und der GPL 3 mit der GCC Runtime Library Exception genutzt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>About Groupbox Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>About Groupbox License</source>
        <translation>Lizenzen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About verlassen</source>
        <translation>Fenster schließen</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Schließt den Varianten-Browser ohne Auswahl</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe Browser</source>
        <translation>Gefundene Belichtungsreihe: Doppelklick auf die Vorschau öffnet sie als Projekt</translation>
    </message>
    <message>
        <source>Als Projekt öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Berechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation>Nachbearbeitung</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>Stapelverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Quellordner mit den Belichtungsreihen auswählen</translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Auch die Bilder aller Unterordner des Quellordners einlesen</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Zielordner für die Ergebnisbilder auswählen</translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Die Dateien jeder Reihe nur unter neuen Namen in den Zielordner kopieren</translation>
    </message>
    <message>
        <source>Namensmaske:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Namensmaske LineEdit</source>
        <translation>Namensmaske: jede Folge von # wird zur Nummer der Reihe, dann des Bildes</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Reset Button</source>
        <translation>Namensmaske leeren</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Default Button</source>
        <translation>Standard-Namensmaske einsetzen</translation>
    </message>
    <message>
        <source>Originaldateien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Originaldateien löschen</source>
        <translation>Die Originaldateien nach dem Kopieren löschen</translation>
    </message>
    <message>
        <source>Unterverzeichnis pro Sequenz anlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Unterverzeichnis anlegen</source>
        <translation>Für jede Reihe einen Unterordner im Zielordner anlegen</translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Voreinstellung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>Voreinstellung der HDR-Berechnung für alle Reihen</translation>
    </message>
    <message>
        <source>PP Voreinstellung:</source>
        <translation>Nachbearbeitung:</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Voreinstellung der Nachbearbeitung für alle Reihen</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360-Grad-Panoramamodus</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Die Bilder als 360-Grad-Panoramen berechnen (die Ränder gehen ineinander über)</translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Jedes Ergebnis automatisch optimieren</translation>
    </message>
    <message>
        <source>Batch Belichtungsreihenbereich</source>
        <translation>Die gefundenen Belichtungsreihen; ein Rechtsklick auf eine Reihe öffnet ihr Menü</translation>
    </message>
    <message>
        <source>Button alle Reihen aktivieren</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>alle Reihen aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button alle Reihen deaktivieren</source>
        <translation>Alle deaktivieren</translation>
    </message>
    <message>
        <source>alle Reihen deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button 1-Bild Reihen entfernen</source>
        <translation>1-Bild-Reihen entfernen</translation>
    </message>
    <message>
        <source>1-Bild Reihen entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext lumivex</source>
        <translation>&lt;b&gt;Belichtungsreihen-Browser&lt;/b&gt;&lt;br&gt;Wählen Sie einen Ordner: die Bilder darin werden zu Belichtungsreihen gruppiert und mit Vorschau gezeigt. Ein Doppelklick auf eine Vorschau oder &quot;Als Projekt öffnen&quot; im Menü einer Reihe öffnet sie.</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext lumivex</source>
        <translation>&lt;b&gt;Stapelverarbeitung&lt;/b&gt;&lt;br&gt;Wählen Sie Quell- und Zielordner: die Bilder werden zu Belichtungsreihen gruppiert, jede Reihe zeigt eine Vorschau. Aktive Reihen werden mit der gewählten HDR-Voreinstellung berechnet und im gewählten Format gespeichert.</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Quellordner wird nach Dateien durchsucht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Quellordner enthält keine Bilddateien.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order wird nach Belichtungsreihen durchsucht...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht geladene Dateien:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Bild konnte nicht vorbereitet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previews der gefundenen Belichtungsreihen werden erzeugt...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen anpassen oder Berechnung starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildersuche abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG 2000 16-Bit (*.jp2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif32)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(nicht geladen: %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starte...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress Stapelverarbeitung starten</source>
        <translation>Stapelverarbeitung wird gestartet</translation>
    </message>
    <message>
        <source>Wird abgebrochen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sekunde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geschätze Restzeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Name ist kein gültiges UTF-8; die Datei wird nicht geladen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung beendet: %1 gespeichert, %2 übersprungen, %3 fehlgeschlagen</source>
        <translation>Stapelverarbeitung beendet: %1 gespeichert, %2 übersprungen, %3 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Belichtungsreihen-Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte gültigen Quellordner wählen...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRBenchmarkWindow</name>
    <message>
        <source>Benchmark Window Title</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Benchmark Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow verlassen</source>
        <translation>Benchmark beenden und das Fenster schließen</translation>
    </message>
    <message>
        <source>Ihr Ergebnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Punkte</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Gewichtungsvorgaben</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Vorgaben, die die Gewichte aller Belichtungen auf einmal setzen</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Dieses Bild in die Verschmelzung einbeziehen oder daraus ausschließen</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget lumivex</source>
        <translation>Die Bilder der Belichtungsreihe: Vorschaubild, Gewichtungskarte, Gewicht und Belichtungswert jedes Bildes. Ein Bild abwählen, um es nicht zu verschmelzen, oder eines als Master setzen.</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Belichtungsreihe mit %n Bild</numerusform>
            <numerusform>Belichtungsreihe mit %n Bildern</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Individuell</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Alle gleich</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Nach Luminanz</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Nach Übereinstimmung</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Nach Luminanz und Übereinstimmung</translation>
    </message>
    <message>
        <source>HDR WeightPreset Master dominant</source>
        <translation>Masterbild dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Hell dominant</source>
        <translation>Helle Bilder dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Dunkel dominant</source>
        <translation>Dunkle Bilder dominant</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>Das Bild der Belichtungsreihe, wie es geladen wurde</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Gewichtungskarte: helle Bereiche tragen mehr zur Verschmelzung bei</translation>
    </message>
    <message>
        <source>Tooltip Als Master setzen</source>
        <translation>Dieses Bild als Masterbild setzen (Bezug für Ausrichtung und Geisterbildentfernung)</translation>
    </message>
    <message>
        <source>Master</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Ein aus den anderen Bildern berechnetes synthetisches Bild</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Wie stark dieses Bild zum verschmolzenen Bild beiträgt</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Belichtungswert dieses Bildes in LW</translation>
    </message>
    <message>
        <source>%1 EV</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRFamilyLink</name>
    <message>
        <source>HomepageURL LUMIVEX PRO</source>
        <translation>https://lumivex.example/halvero</translation>
    </message>
    <message>
        <source>UpdatepageURL LUMIVEX PRO</source>
        <translation>https://lumivex.example/halvero/update</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <extracomment>The homepage&apos;s web address; &quot;CODE_HOMEPAGEURL&quot; stands for the homepage template. A text that is no http or https address opens nothing.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UpdatePage URL</source>
        <extracomment>The update page&apos;s web address; &quot;CODE_UPDATEPAGEURL&quot; stands for the update page template. A text that is no http or https address opens nothing.</extracomment>
        <translation>(keine Adresse)</translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Verlaufsvorgabe wählen</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Diesen Verlauf wählen und das Fenster schließen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Helligkeit im Histogramm zeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Rotanteil im Histogramm zeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Grünanteil im Histogramm zeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Blauanteil im Histogramm zeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Kumulatives Histogramm zeigen</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Zoomfaktor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>größer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>MP</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Anzeigequalität: geglättete (an) oder schnelle (aus) Skalierung der Vorschau</translation>
    </message>
    <message>
        <source>Luminance Map anzeigen</source>
        <translation>Luminanzkarte anzeigen</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal spiegeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikal spiegeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Grad nach links drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Verschiebung</source>
        <translation>Verschiebung nachträglich ausrichten</translation>
    </message>
    <message>
        <source>Align Rotate</source>
        <translation>Drehung nachträglich ausrichten</translation>
    </message>
    <message>
        <source>Align Zoom</source>
        <translation>Zoom nachträglich ausrichten</translation>
    </message>
    <message>
        <source>Align MikroDetail</source>
        <translation>Mikrodetails nachträglich ausrichten</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Lumivex Halvero Start</source>
        <translation>&lt;html&gt;&lt;body style=&quot;text-align:center&quot;&gt;&lt;p&gt;&lt;img src=&quot;images\startup.png&quot; width=&quot;280&quot;&gt;&lt;/p&gt;&lt;h2&gt;Lumivex Halvero&lt;/h2&gt;&lt;p&gt;HDR-Bilder aus Belichtungsreihen: laden, verschmelzen, Tonwerte abbilden, speichern.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Ein Bild bearbeiten:&lt;/b&gt; Datei &amp;gt; lumivex halvero Einzelbild laden... oder das Bild auf das Fenster ziehen.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Eine Belichtungsreihe verschmelzen:&lt;/b&gt; Datei &amp;gt; Belichtungsreihe laden... und zwei oder mehr Aufnahmen desselben Motivs mit verschiedener Belichtung w&amp;auml;hlen.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Homepage&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumivex halvero Einzelbild laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen-Browser...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;Halvero&apos;-Produktfamilie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;Halvero&apos;-Produktfamilie für die Übertragung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama-Betrachter</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>Belichtungsreihe bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Entwicklung lumivex...</source>
        <translation>RAW-Entwicklung...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumivex Halvero Homepage</source>
        <translation>Lumivex Halvero Homepage</translation>
    </message>
    <message>
        <source>Lumivex Halvero updatePage</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über Lumivex Halvero...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Tastaturkürzel...</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>Unterstützte RAW-Formate...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Oberfläche ein-/ausblenden</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumivex halvero Einzelbild laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder oder Projedateien laden.</source>
        <translation>Bilder oder Projektdateien laden.</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt überschreiben nicht nöglich</source>
        <translation>Projekt überschreiben nicht möglich</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht überschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>Mein Projekt</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Wiederherstellung des Undo-Punkts</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt wurde verändert. Wollen Sie es vorher speichern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Es können maximal %n Bilder geladen werden.</source>
        <translation>
            <numerusform>Es kann maximal %n Bild geladen werden.</numerusform>
            <numerusform>Es können maximal %n Bilder geladen werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Lumivex Halvero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau-Hintergrund in der Umgebungsfarbe des Bildes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Bytes (höchstens %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand nicht lesbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32-Bit Stapelverarbeitung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie ist keine gewöhnliche Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie gehört einem anderen Benutzer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie ist größer als 1 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie liegt nicht im Importordner des Plug-ins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übergabedatei abgelehnt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Übergabedatei „%1“ wurde nicht geladen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder nicht geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Bilder der Übergabedatei liegen nicht in ihrem Importordner und werden nicht geladen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rückgabeziel abgelehnt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Ergebnis kann nicht nach „%1“ zurückgeschrieben werden: Rückgaben gehen nur als Bilddatei in den Importordner des Plug-ins. Das Ergebnis wird stattdessen an ein externes Programm gesendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selektives Malen</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer schwebenden Dockgruppe außerhalb jeder Bildschirmgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Dockbereichen (höchstens 4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit dem Dockbereich %1 (erlaubt 0 bis 3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit einer ungültigen Ecke (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit einem Bereich von %1 x %2 Pixeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit einem Dock bei %1 mit der Größe %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit mehr als %1 verschachtelten Ebenen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Einträgen in einem Dockbereich (höchstens %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand nennt ein unbekanntes oder doppeltes Dock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit einem schwebenden Dock bei %1, %2 der Größe %3 x %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Werkzeugleistenzeilen (höchstens %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit dem Werkzeugleistenbereich %1 (erlaubt 0 bis 3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Werkzeugleisten in einer Zeile (höchstens %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand nennt eine unbekannte oder doppelte Werkzeugleiste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit einer Werkzeugleiste bei %1 mit der Größe %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutzustand mit einer schwebenden Werkzeugleiste von %1 x %2 Pixeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt kann zurzeit nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Undo-Punkt wurde nicht gesetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die gemalten Masken (%1 x %2) passen nicht zum Bild (%3 x %4) und werden nicht angewendet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDR Preset custom</source>
        <translation>Individuell</translation>
    </message>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropie scharf</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropie normal</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropie weich</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropie sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Luminanzabstand scharf</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Luminanzabstand normal</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Luminanzabstand weich</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Luminanzabstand sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Farbmix scharf</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Farbmix weich</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Farbmix sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Luminanz-Entropie scharf</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Luminanz-Entropie weich</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Luminanz-Entropie sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminanz-RGB scharf</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminanz-RGB weich</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminanz-RGB sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Lineare Luminanz scharf</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Lineare Luminanz weich</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Lineare Luminanz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Logarithmische Luminanz scharf</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Logarithmische Luminanz weich</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Logarithmische Luminanz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Quadratische Luminanz scharf</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Quadratische Luminanz weich</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Quadratische Luminanz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Sättigung scharf</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Sättigung weich</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Sättigung sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Absolute Distanz scharf</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Absolute Distanz normal</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Absolute Distanz weich</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Absolute Distanz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Detail scharf</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Detail weich</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Detail sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>RGB-Detail scharf</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>RGB-Detail weich</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>RGB-Detail sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>RGB-Absolutdistanz scharf</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>RGB-Absolutdistanz normal</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>RGB-Absolutdistanz weich</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>RGB-Absolutdistanz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Maximale Entropie scharf</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Maximale Entropie normal</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Maximale Entropie weich</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Maximale Entropie sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Fokus-Stapel MSE scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Fokus-Stapel MSE weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Fokus-Stapel MSE sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Fokus-Stapel MCE scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Fokus-Stapel MCE weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Fokus-Stapel MCE sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Fokus-Stapel PMSE scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Fokus-Stapel PMSE weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Fokus-Stapel PMSE sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Fokus-Stapel PMCE scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Fokus-Stapel PMCE weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Fokus-Stapel PMCE sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Fokus-Stapel RGB scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Fokus-Stapel RGB weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Fokus-Stapel RGB sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Fokus-Stapel Varianz scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Fokus-Stapel Varianz weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Fokus-Stapel Varianz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Fokus-Stapel linear scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Fokus-Stapel linear weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Fokus-Stapel linear sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Fokus-Stapel Luminanz scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Fokus-Stapel Luminanz weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Fokus-Stapel Luminanz sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian scharf</source>
        <translation>Details entfernen (Median) scharf</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian normal</source>
        <translation>Details entfernen (Median) normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian weich</source>
        <translation>Details entfernen (Median) weich</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Details freilegen (Luminanz) scharf</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Details freilegen (Luminanz) normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Details freilegen (Luminanz) weich</translation>
    </message>
    <message>
        <source>individuell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sehr weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Dynamik Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Methode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip HDRFusion Groupbox</source>
        <translation>Wie die Belichtungen verschmolzen werden: diskrete oder integrale Fusion, mit der Szenen-Metrik der integralen Fusion</translation>
    </message>
    <message>
        <source>tooltip 32-Bit HDR</source>
        <translation>32-Bit-HDR: diskrete Fusion</translation>
    </message>
    <message>
        <source>tooltip 64-Bit ultra HDR</source>
        <translation>64-Bit-Ultra-HDR: integrale Fusion</translation>
    </message>
    <message>
        <source>Szenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Tageslicht</source>
        <translation>Metrik: Tageslicht</translation>
    </message>
    <message>
        <source>Metrik: Landschaft</source>
        <translation>Metrik: Landschaft</translation>
    </message>
    <message>
        <source>Metrik: blaue Stunde</source>
        <translation>Metrik: blaue Stunde</translation>
    </message>
    <message>
        <source>Metrik: Architektur</source>
        <translation>Metrik: Architektur</translation>
    </message>
    <message>
        <source>Metrik: Innenraum</source>
        <translation>Metrik: Innenraum</translation>
    </message>
    <message>
        <source>Metrik: Nachtaufnahme</source>
        <translation>Metrik: Nachtaufnahme</translation>
    </message>
    <message>
        <source>Metrik: Innen &amp; Außen</source>
        <translation>Metrik: Innen &amp; Außen</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Metric Combobox</source>
        <translation>Die Art der Szene, auf die die integrale Fusion abgestimmt wird</translation>
    </message>
    <message>
        <source>Diskrete Fusion (standard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Integrale Fusion (Ultra HDR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip HDRFusion Combobox</source>
        <translation>Den Fusionsmodus wählen</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>HDR-Vorgaben</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Fertige Kombinationen aus Verschmelzungsmethode und Glättung</translation>
    </message>
    <message>
        <source>tooltip HDRSmoothing Groupbox</source>
        <translation>Wie stark die Gewichtungskarten geglättet werden</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Entfernt Geisterbilder von Objekten, die sich zwischen den Aufnahmen bewegt haben</translation>
    </message>
    <message>
        <source>Automatisch optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DeGhost Optmize Button</source>
        <translation>Die Geisterbild-Einstellungen suchen, die am besten zu dieser Belichtungsreihe passen</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Lokale MTB verwenden</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Bewegte Objekte mit lokalen Median-Schwellwert-Bitmaps erkennen</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Art der bewegten Objekte für die lokale Erkennung</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Wie stark Geisterbilder entfernt werden</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Wie scharf die korrigierten Bereiche begrenzt werden</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Die Belichtungsreihe als Panorama behandeln (Übergang am linken und rechten Rand)</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte invertieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte invertieren checkbox</source>
        <translation>Nah und fern in der Tiefenkarte vertauschen</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Glättung der Tiefenkarte</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Smooth Slider</source>
        <translation>Wie stark die Tiefenkarte geglättet wird</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte speichern button</source>
        <translation>Die Tiefenkarte als Graustufenbild speichern</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Dynamik Slider Tooltip</source>
        <translation>Wie stark der Dynamikumfang komprimiert wird</translation>
    </message>
    <message>
        <source>Hochkontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Hochkontrast Button</source>
        <translation>Die Dynamikkurve auf hohen Kontrast setzen</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Optimal Button</source>
        <translation>Die Dynamikkurve auf den besten Wert für diese Belichtungsreihe setzen</translation>
    </message>
    <message>
        <source>Komprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Komprimiert Button</source>
        <translation>Die Dynamikkurve auf starke Kompression setzen</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik Label Tooltip</source>
        <translation>Die Kurve der HDR-Dynamik</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik anzeige</source>
        <translation>Kontrast des verschmolzenen Bildes</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Abschließen und das Ergebnis an Lightroom übergeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Abschließen und das Ergebnis an Photoshop übergeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Abschließen und das Ergebnis an Photoshop Elements übergeben</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Den Export abbrechen</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget lumivex</source>
        <translation>Wählen Sie, wie die Belichtungen verschmolzen werden: Methode und ihre Regler, Vorgaben, Fusionsmodus, Geisterbildkorrektur, Tiefenkarte und die Kurve der HDR-Dynamik.</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur aktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur deaktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatische Geisterbild-Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wird empfohlen die Optimierung der Geisterbildkorektur im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation>Es wird empfohlen, die Optimierung der Geisterbildkorrektur im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</translation>
    </message>
    <message>
        <source>%1 Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32-Bit HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>64-Bit ultra HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht. Die automatische Geisterbildkorrektur nimmt jeden Bildbereich, der von der Master-Belichtung abweicht, aus der Master-Belichtung. Bei einer unbewegten Belichtungsreihe vom Stativ kann das Ergebnis dadurch weitgehend der Master-Belichtung allein entsprechen. Geisterbildkorrektur jetzt aktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht und die Belichtungsreihe wird ohne Geisterbildkorrektur neu berechnet. Geisterbildkorrektur jetzt deaktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Post-Processing Button</source>
        <translation>Weiter zum Post-Processing: die Voreinstellungen zeigen Ihr Bild in jeder Bildwirkung, im Expertenmodus stellen Sie sie fein ein.</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Dia-Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durchschnitt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbmix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halo-Anpassung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luminanz-Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>absolute Distanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logarithmische Luminanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Wie stark das Rauschen im verschmolzenen Bild verringert wird</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>Wie stark die Gewichtungskarten geglättet werden</translation>
    </message>
    <message>
        <source>tooltip Halo Anpassung</source>
        <translation>Verringert Lichthöfe an starken Kanten</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Ausgleich zwischen Nacht- und Taggewichtung</translation>
    </message>
    <message>
        <source>tooltip Radius</source>
        <translation>Radius der Umgebung, die die Methode betrachtet</translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRabsdist</source>
        <translation>Gewichtet nach dem Abstand der Helligkeit eines Bildpunkts von der gewünschten Helligkeit. Einfach und schnell, mit natürlichem Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRentropy</source>
        <translation>Gewichtet jede Belichtung nach der Helligkeit ihrer Bildpunkte und bevorzugt gut belichtete Töne fern von Schwarz und Weiß. Ein ausgewogenes Verfahren für die meisten Szenen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgbabsdist</source>
        <translation>Wie absolute Distanz, misst aber am hellsten Farbkanal statt an der Helligkeit, damit keine Farbe ausbrennt. Gedacht für gescannte Dias und Negative.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgrbgb</source>
        <translation>Bevorzugt Bildpunkte mit kräftigen Farbunterschieden zwischen den Kanälen, gewichtet nach ihrer Helligkeit. Ergibt satte Farben, etwa bei Sonnenuntergängen und bunten Motiven.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRaverage</source>
        <translation>Alle Belichtungen zählen gleich viel: das Ergebnis ist ihr schlichter Mittelwert. Ruhig und rauscharm, gut für Reihen mit wenig Kontrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRdetail</source>
        <translation>Bevorzugt aus jeder Belichtung die Stellen mit den meisten Details in Helligkeit und Farbe. Ergibt ein besonders scharfes, detailreiches Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRloglinear</source>
        <translation>Beurteilt jeden Bildpunkt nach den logarithmischen Helligkeitsunterschieden zu seiner Umgebung. Hält Übergänge weich und eignet sich für Szenen mit sehr großem Kontrastumfang.</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Einstellungen auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Einstellungen bestätigen und das Fenster schließen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Änderungen verwerfen und das Fenster schließen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Einstellungen übernehmen, ohne das Fenster zu schließen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation>Diese Änderung wird nach einem Neustart des Programms wirksam.</translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>Automatiken: was das Programm selbst erledigt, etwa das Zurücksetzen der HDR-Methoden, Sicherheitsabfragen und Undo-Punkte.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung lumivex</source>
        <translation>Berechnung: Qualität, Abtastrate, HDR- und Tonemapping-Optionen und die Luminanzkonvertierung.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>Dateiformate: Qualität und Kompression der gespeicherten JPEG-, TIFF- und PNG-Dateien.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm lumivex</source>
        <translation>Programm: Standardpfade, Sprache, HDR-Gamma, Projekte, Undo und Vorschaugröße.</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>Die Tooltips aller Fenster anzeigen oder ausblenden.</translation>
    </message>
    <message>
        <source>HDROptionsWindow GammaConversion</source>
        <translation>Gamma, das beim Laden und Speichern von Fließkomma-Bildern angewendet wird.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>Kompression der Projektdateien.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>Größe der Vorschau, mit der das Programm rechnet.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Höhere Qualitätsstufen benötigen deutlich mehr Rechenzeit.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Vorschau der Berechnungsqualität</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ultra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extrem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Anzahl der Abtastungen pro Bildpunkt: höher ist glatter und langsamer</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Wie die Gewichtungskarten beim Glätten interpoliert werden</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Vorschau der Belichtungskurve</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Anzahl der Verfeinerungsdurchläufe des Tonemappings</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SDTV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDTV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Gewichte von Rot, Grün und Blau in der Luminanz</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Vorschau der Luminanzgewichtung</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>JPEG-Qualität: höher ergibt größere Dateien mit weniger Artefakten</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Die Huffman-Tabellen optimieren (etwas kleinere Dateien)</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Progressive JPEG-Dateien bauen sich beim Laden schrittweise auf</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LZW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Kompression gespeicherter TIFF-Dateien</translation>
    </message>
    <message>
        <source>Png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>schnelle Kompression</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normale Kompression</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximale Kompression</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Kompression gespeicherter PNG-Dateien</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Zeilensprung</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>PNG-Dateien im Zeilensprungverfahren speichern</translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Welches Bild nach dem Verschmelzen zuerst angezeigt wird</translation>
    </message>
    <message>
        <source>HDR-Algorithmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Algorithmen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDRAlgorithmReset CheckBox</source>
        <translation>Die HDR-Methoden beim Zurücksetzen der Fenster auf ihre Standardwerte setzen</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Vor Schritten nachfragen, die Arbeit verwerfen</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Vor dem Öffnen der RAW-Entwicklung einen Undo-Punkt setzen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Vor dem Öffnen des HDR-Painters einen Undo-Punkt setzen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Vor der Sensorfehlerkorrektur einen Undo-Punkt setzen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Vor dem selektiven Zeichnen einen Undo-Punkt setzen</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Beim Importieren von Bildern das Fenster der RAW-Entwicklung zeigen</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English GB</source>
        <translation>English</translation>
    </message>
    <message>
        <source>English US</source>
        <translation>English (US)</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Espanol</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Standardordner für Projekte</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Standardordner für Belichtungsreihen</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Standardordner für Einzelbilder</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Standardordner für gespeicherte Ergebnisbilder</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma, das auf Fließkomma-Bilder angewendet wird</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Das HDR-Gamma auch auf die Vorschau anwenden</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Tooltips</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Tooltips aktivieren</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Tooltips ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Kompressionsstufe gespeicherter Projekte: höher ergibt kleinere Dateien und dauert länger</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Wie viele Undo-Punkte behalten werden</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Ist weniger Speicherplatz frei, wird kein Undo-Punkt geschrieben</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Vorschaugröße</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Vorschaugröße</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Die Vorschau Bildpunkt für Bildpunkt berechnen (genau, langsamer)</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Eine verkleinerte Vorschau berechnen (schneller)</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Größe der verkleinerten Vorschau in Megapixel</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>Dateiformat, in dem Bilder an externe Programme übergeben werden</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Exportierte Dateien neben die Originalbilder schreiben</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Programm, mit dem das Ergebnisbild geöffnet wird</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programme (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Berechnungsqualität der Filter: höher ist feiner und langsamer</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Form der Filterkerne: klein ist rund, groß ist eckig</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Helligkeit der Belichtungskurve der HDR-Optimierung</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Anteil von Rot an der Luminanz</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Anteil von Grün an der Luminanz</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Anteil von Blau an der Luminanz</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>Die Farbvorschau in Luminanz umgerechnet</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten nicht gespeichert</source>
        <translation>Projekte behalten keine Undo-Punkte: Ein geöffnetes Projekt beginnt mit einer leeren Zeitleiste.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama-Betrachter</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Blickrichtung und Zoom zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Senkrechte Mausrichtung umkehren</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Waagerechte Mausrichtung umkehren</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Ansicht automatisch schwenken</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Panoramaansicht schließen</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>eSplGradation custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Überbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Unterbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Spreizen</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Stark komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Überspreizen</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Helles Licht</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Tiefe Schatten</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Kunstwerk</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Invertiert</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Überall gleich</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Lichter und Schatten</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Gleichmäßig ansteigend</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Zu den Lichtern abnehmend</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Lichter und Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Mitteltöne betont</translation>
    </message>
    <message>
        <source>Pipette</source>
        <translation>Farbe aus dem Vorschaubild aufnehmen</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Position im Vorschaubild anklicken</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Doppelte Stärke</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euklidisch</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Überblenden</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Invers Addieren</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Negativ multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Strahlendes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lichtpunkt</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflektieren</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Farbe expandieren</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Farbe komprimieren</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Harte Mischung</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratische Division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Die Mischmodi mit Vorschau durchsehen</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Deckkraft des Filterergebnisses</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Die Bereiche bearbeiten, auf die der Filter wirkt</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Die Bereiche kopieren</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Die Bereiche einfügen</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Die Bereiche löschen</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Eine Textur wählen</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Zeigt nur die wichtigsten Einstellungen, um das Bild fertigzustellen</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Zeigt den Effektstapel der Voreinstellung mit allen Parametern</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>Die Effekte der gewählten Voreinstellung, von oben nach unten angewendet</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360-Grad-Panoramamodus</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Behandelt linken und rechten Bildrand als zusammenhängend (360-Grad-Panorama)</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Radiusanzeige im Vorschaubild ein- oder ausschalten</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget lumivex</source>
        <translation>&lt;b&gt;Nachbearbeitung&lt;/b&gt;: Tonemapping und Filter der gewählten Voreinstellung. </translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget PanoramaMode</source>
        <translation>Im Panoramamodus werden die Bildränder links und rechts verbunden.</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Zurück zu keinem Filmtyp</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Jeden Filmtyp als Variante zeigen und einen auswählen</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Der Look eines fotografischen Films für das Ergebnis</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Filmtyp vor den Nachbearbeitungsfiltern anwenden</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Filmtyp nach den Nachbearbeitungsfiltern anwenden</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Stärke des Filmtyps</translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Stärke der Filmkörnung</translation>
    </message>
    <message>
        <source>tooltip HDR Algorithmen</source>
        <translation>Fusionsmodus, Szenario und Verfahren des HDR-Bildes; jede Änderung berechnet die Belichtungsreihe neu</translation>
    </message>
    <message>
        <source>Tooltip HDR64 Fusion Metric Browser Button</source>
        <translation>Jedes Szenario als Variante zeigen und eines auswählen</translation>
    </message>
    <message>
        <source>Algorithmus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDR-Algorithmen Browser Button</source>
        <translation>Jedes HDR-Verfahren als Variante zeigen und eines auswählen</translation>
    </message>
    <message>
        <source>Tooltip Algorithm ComboBox</source>
        <translation>Das Verfahren, das die Belichtungsreihe zusammenführt</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Abschließen und das Ergebnis an Lightroom zurückgeben</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Abschließen und das Ergebnis an Photoshop zurückgeben</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Abschließen und das Ergebnis an Photoshop Elements zurückgeben</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Abbrechen: den Editor schließen, ohne etwas zurückzugeben</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Kein Farbfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>Weißfilter (kein Farbfilter)</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Rotfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orangefilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Gelbfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Grünfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyanfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blaufilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violettfilter</translation>
    </message>
    <message>
        <source>-180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Farbton des Farbfilters der Schwarzweiß-Umwandlung</translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Stärke des Farbfilters</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Lichtcharakter des Tonemappings</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tonemapping für Tageslicht</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tonemapping für die Dämmerung</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tonemapping für Nachtaufnahmen</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Schützt feine Details an den Kanten des Tonemappings</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>Kein Szenentyp</translation>
    </message>
    <message>
        <source>leer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Szenentyp: Wiese und Landschaft</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>andere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Szenentyp: Altstadt</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Szenentyp: Strand</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Szenentyp: Blumen</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Szenentyp: Wald</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Szenentyp: Wüste</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Szenentyp: Schneeberge</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Klassen nach Schärfe</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Klassen nach Helligkeit</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Klassen nach Farbstärke</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Szenentypen: jede Bildklasse erhält ihre eigene Strukturstärke</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Die erkannten Bildklassen anzeigen</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Alle Klassenwerte auf 0% setzen</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Alle Klassenwerte auf 100% setzen</translation>
    </message>
    <message>
        <source>0%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Strukturstärke dieser Bildklasse</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Glättung der Klassengrenzen</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Tönt das Bild in einer Farbe und ihrer Gegenfarbe</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Keine Farbtonung</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Farbtonung 1</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Farbtonung 2</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Farbtonung 3</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Farbtonung 4</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Farbtonung 5</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Farbtonung 6</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Farbtonung 7</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Farbtonung 8</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Deckkraft der Tonung</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Sättigung der Tonungsfarben</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Farbton der Tonungsfarbe</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Speichert eine Animation des Ergebnisses für das Web</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Titel der Web-Animation</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Autor der Web-Animation</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>JPEG-Qualität der Animationsbilder</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Speichert die Web-Animation</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Das Bildrauschen automatisch optimal verringern</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Entrauschung schwächer oder stärker als das Optimum</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Die Helligkeitsverteilung (Gamma) automatisch optimieren</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Tonwert dunkler oder heller als das Optimum</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Den Kontrast automatisch optimal einstellen</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Klarheit schwächer oder stärker als das Optimum</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Die Farbdynamik automatisch optimieren</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Farbdynamik geringer oder höher als das Optimum</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Das Bild automatisch optimal schärfen</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Schärfe geringer oder höher als das Optimum</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Rauschen, Tonwert, Klarheit, Farbdynamik und Schärfe automatisch optimieren</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Die Optimierungstypen mit Vorschau durchsehen</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Art der Optimierung</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Alle Abweichungen vom Optimum löschen</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Alle Optimierungen einschalten</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Alle Optimierungen abschalten</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>Wie stark die Optimierung wirkt</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Kratzer und Sensorflecken mit Korrekturstempeln entfernen.</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Das Korrekturfenster mit dem aktuellen Ergebnis öffnen.</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Korrekturen an- oder ausschalten.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Voreinstellung A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Voreinstellung B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Die erste Voreinstellung der Kombination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Die zweite Voreinstellung der Kombination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Das Ergebnis: die Effekte von A, gefolgt von denen von B</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>Die Effekte der Voreinstellung B werden nach denen von A ausgeführt.</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusammen hätten die beiden Voreinstellungen %1 Operatoren; eine Voreinstellung hat höchstens %2. Bitte eine kürzere Kombination wählen.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Duplizieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach oben schieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach unten schieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Critical error</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>Keine Nachbearbeitungs-Voreinstellungen gefunden! Bitte installieren Sie das Programm neu ...</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Architektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monochrom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Künstlerisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtreue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML-Galerie erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varianten durchsuchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget lumivex</source>
        <translation>&lt;b&gt;Voreinstellungen&lt;/b&gt;: Ein Klick auf ein Bild wendet dessen Voreinstellung auf das HDR-Bild an.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Klicken, um diese Voreinstellung auf das Bild anzuwenden</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>Meine Voreinstellung</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Voreinstellungen importieren</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Ergebnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>created with</source>
        <translation>erstellt mit</translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>RAW-Entwicklung lumivex</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Bildtyp</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Die Art des Motivs: setzt Skalierung, Weißabgleich, Entrauschen und Belichtung passend dazu</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Nachtaufnahme</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Alte Gewölbe</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Innenaufnahmen</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Botanik</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Gewässer</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Makroaufnahme</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Wie das RAW-Bild beim Laden skaliert wird</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Skalierung in Prozent</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>B-Spline erster Ordnung</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>bilinear</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>kubischer B-Spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>kubisch</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-Spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Sinc-Filter</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Interpolationsmethode der Skalierung</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Farbraum, in den das RAW-Bild entwickelt wird</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>RAW-Farbraum</translation>
    </message>
    <message>
        <source>Colorspace sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB</source>
        <translation>Adobe RGB</translation>
    </message>
    <message>
        <source>Colorspace ProPhoto RGB</source>
        <translation>ProPhoto RGB</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB</source>
        <translation>Apple RGB</translation>
    </message>
    <message>
        <source>Colorspace Best RGB</source>
        <translation>Best RGB</translation>
    </message>
    <message>
        <source>Colorspace Wide Gamut RGB</source>
        <translation>Wide Gamut RGB</translation>
    </message>
    <message>
        <source>Colorspace Colormatch RGB</source>
        <translation>ColorMatch RGB</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB</source>
        <translation>NTSC RGB</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB</source>
        <translation>PAL/SECAM RGB</translation>
    </message>
    <message>
        <source>Colorspace Beta RGB</source>
        <translation>Beta RGB</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB</source>
        <translation>Bruce RGB</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB</source>
        <translation>CIE RGB</translation>
    </message>
    <message>
        <source>Colorspace Don RGB 4</source>
        <translation>Don RGB 4</translation>
    </message>
    <message>
        <source>Colorspace ECI RGB</source>
        <translation>ECI RGB</translation>
    </message>
    <message>
        <source>Colorspace Ekta Space PS5</source>
        <translation>Ekta Space PS5</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB</source>
        <translation>SMPTE-C RGB</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Weißabgleich der RAW-Entwicklung</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Lichtquelle, auf die die Farben abgeglichen werden</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Farbtemperatur in Kelvin</translation>
    </message>
    <message>
        <source>Exif Orientierung in RAW-Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Exif Orientation Groupbox</source>
        <translation>Die Ausrichtungsangabe der Kamera in RAW-Dateien verwenden</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>RAW-Bilder so drehen, wie die Kamera sie aufgenommen hat</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Entrauschen der RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Normales Entrauschen (schnell)</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Gründliches Entrauschen</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Das gründlichste Entrauschen (langsam)</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Wie viele Details das Entrauschen erhält</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>In den dunkleren Belichtungen stärker entrauschen</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Hängende helle Bildpunkte des Sensors entfernen</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Die Belichtungswerte der Belichtungsreihe optimieren</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Die Belichtungswerte der Belichtungsreihe automatisch anpassen</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Farbstiche in dunklen Bereichen korrigieren</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Details in hellen Bereichen zurückgewinnen</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Aus den unbearbeiteten Sensordaten der Kamera verschmelzen</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Die Bilder einer freihand aufgenommenen Belichtungsreihe ausrichten</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Schnelle Ausrichtung mit geringerer Genauigkeit</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Normale Ausrichtung</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Genaue Ausrichtung</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Die genaueste Ausrichtung (langsam)</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Die Ränder abschneiden, die die Ausrichtung leer lässt</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation, die Artefakte der Ausrichtung verringert</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>Keine Interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Quadratisch</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>S-Kurve</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>S-Kurve quadratisch</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>S-Kurve kubisch</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Eine Verschiebung zwischen den Bildern korrigieren</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Eine Drehung der Kamera zwischen den Bildern korrigieren</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Örtliche Bewegung, Scherung und Drehung zwischen den Bildern korrigieren</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Die feinsten Details der Bilder ausrichten</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Wie genau die Bilder ausgerichtet werden</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Wie weit die Ausrichtung nach einer Übereinstimmung sucht</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Die Ausrichtung mit einem genetischen Algorithmus suchen (langsamer, robuster)</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Entfernt Geisterbilder von Objekten, die sich zwischen den Aufnahmen bewegt haben</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Lokale MTB verwenden</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Bewegte Objekte mit lokalen Median-Schwellwert-Bitmaps erkennen</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Art der bewegten Objekte für die lokale Erkennung</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Wie stark Geisterbilder entfernt werden</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Wie scharf die korrigierten Bereiche begrenzt werden</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Die Belichtungsreihe als Panorama behandeln (Übergang am linken und rechten Rand)</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Die Einstellungen der RAW-Entwicklung auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Dieses Fenster bei jedem Laden einer Belichtungsreihe zeigen</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Einstellungen bestätigen und die Bilder entwickeln</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumivex Topic</source>
        <translation>Bildvorbereitung</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumivex</source>
        <translation>Einstellungen für das Laden der Belichtungsreihe: Bildtyp, Skalierung, Farbraum, Weißabgleich, Entrauschen, Belichtungsoptimierung und Ausrichtung.</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>Dreht RAW-Bilder nach der von der Kamera gespeicherten Ausrichtung.</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>Unterstützte Kameras</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>Nur die Kameras dieses Herstellers anzeigen</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>im Browser öffnen</translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Die Liste der unterstützten Kameras im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Das Fenster der unterstützten Kameras schließen</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Unterstützte RAW-Kameras</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation type="unfinished"></translation>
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
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRStartup</name>
    <message>
        <source>%1 kann nicht geschrieben werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 war %2; beiseitegelegt als %3 und neu geschrieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist beschädigt und konnte nicht gesichert werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 war beschädigt; als %2 aufbewahrt und neu geschrieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 war %2; beiseitegelegt als %3; eine neue Datei kann nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 war beschädigt; als %2 aufbewahrt; eine neue Datei kann nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRStatisticWindow</name>
    <message>
        <source>Statistic Window Title</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Schließt das Statistikfenster.</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Interface Stil anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Klicken oder ziehen Sie, um die Grundfarbe der Oberfläche zu wählen</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>Die gewählte Grundfarbe</translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Helle statt dunkle Farben zur Auswahl anbieten</translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Bedienelemente mit abgerundeten Ecken zeichnen</translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Die gewählte Farbe und Form übernehmen</translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Fenster schließen, ohne etwas zu ändern</translation>
    </message>
</context>
<context>
    <name>HDRThemeChooser</name>
    <message>
        <source>StyleSheet %1</source>
        <translation>Stil %1</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Eigener Stil</translation>
    </message>
    <message>
        <source>Fontsize %1</source>
        <translation>Schriftgröße %1</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Stile...</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Schriftgröße...</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Diesen Undo-Punkt einladen</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Diesen Undo-Punkt löschen</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n Undo-Eintrag(e)</source>
        <translation>
            <numerusform>%n Undo-Eintrag</numerusform>
            <numerusform>%n Undo-Einträge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRWelcomeWindow</name>
    <message>
        <source>Willkommen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Checkbox immer anzeigen</source>
        <translation>Die Willkommensseite bei jedem Start zeigen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Welcome verlassen</source>
        <translation>Fenster schließen</translation>
    </message>
</context>
<context>
    <name>HDRWindowLayout</name>
    <message>
        <source>Fenstergeometrie nicht lesbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenstergröße %1 x %2 unter %3 x %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster %1 x %2 bei %3, %4 außerhalb der Bildschirme (%5 x %6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der letzte Start endete beim Wiederherstellen des Layouts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das gespeicherte Fensterlayout wurde verworfen (%1); das Standardlayout wird verwendet, die Datei liegt als %2 bei.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>Die neu geladene Bilddatei hat nicht die passende Auflösung</translation>
    </message>
    <message>
        <source>Die EXIF-Daten sind beschädigt und werden übergangen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageGuard</name>
    <message>
        <source>Die Bildgröße im Dateikopf ist ungültig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist unvollständig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: sie kann die angegebene Bildgröße nicht enthalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für dieses Bild steht nicht genug Arbeitsspeicher zur Verfügung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Dateikopf ist beschädigt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Kachelgröße im Dateikopf ist ungültig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Farbtiefe %1 wird nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: eine Bildzeile ist länger als erlaubt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist kein Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder kann nicht gelesen werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder unvollständig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei enthält keine Bilddaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bildgröße ist ungültig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bildgröße passt nicht zum Dateikopf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Kodierung im Dateikopf passt nicht zu den Bilddaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Farbtiefe im Dateikopf passt nicht zum Zahlenformat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die komprimierten Bilddaten laufen über die Bildzeile hinaus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilddaten verweisen auf Farben außerhalb der Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Farbkanäle passen nicht zum Dateikopf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die komprimierten Bilddaten sind beschädigt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: Zerlegung und Quantisierung passen nicht zusammen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Bild ist nur %1 x %2 Pixel groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Decoder hat Fehler in den Bilddaten gemeldet; das Bild kann verfälscht sein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPFilmType</name>
    <message>
        <source>Farbe - Diafilm brillant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe - Diafilm sanft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe - Negativfilm Alltag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe - Negativfilm Portrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Filmtyp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kino - Bleichbadüberbrückung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kino - Kunstlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kino - Technicolor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzweiß - Feinkorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzweiß - Hoher Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzweiß - Klassisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spezial - Infrarot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spezial - Sofortbild</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip TM Radius</source>
        <translation>Radius der Detailbetrachtung</translation>
    </message>
    <message>
        <source>tooltip TM Intensität</source>
        <translation>Stärke der Dynamikkompression</translation>
    </message>
    <message>
        <source>tooltip TM Lichtkompression</source>
        <translation>Wie stark helle Bereiche zusammengedrückt werden</translation>
    </message>
    <message>
        <source>tooltip TM Makrodetail</source>
        <translation>Betonung großer Strukturen</translation>
    </message>
    <message>
        <source>tooltip TM Mikrodetail</source>
        <translation>Betonung feiner Strukturen</translation>
    </message>
    <message>
        <source>tooltip TM Maskierung</source>
        <translation>Wo im Tonwertbereich der Filter wirkt: links die Schatten, rechts die Lichter</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Schärfe</source>
        <translation>Wie weich das Rauschen gefiltert wird</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Maskierung</source>
        <translation>Wo im Tonwertbereich entrauscht wird: links die Schatten, rechts die Lichter</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Wie das Ergebnis des Filters mit dem Bild darunter gemischt wird</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Bereiche, auf die der Filter wirkt</translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtkompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makrodetail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mikrodetail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Fattal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 Uhr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2-fach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24 Uhr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ab welcher Abweichung ein Bildpunkt als Ausreißer gilt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ab welcher Kantenstärke Licht gezeichnet wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abdunkeln oder Aufhellen der Bildränder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstand zwischen den Würfeln.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstrakte Malerei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster des Blitzes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster des Rauchs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anfang und Ende des Verlaufs; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anfang und Richtung des Blitzes; im Vorschaubild ziehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anpassung der hellen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anteil der eigenen Farbe jedes Bildpunkts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anteil des Bildes im Papier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anteil des Mittelwerts am Ersatzwert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anteil des ursprünglichen Bildes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anteil des ursprünglichen Bildpunkts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anziehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arbeitsgröße der Berechnung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artefakte reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auflösen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausdehnung der Elemente des Effekts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausdehnung des Ornaments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung des Effekts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnitt der Mandelbrotmenge; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnitte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barock Gemälde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Betonung feiner Strukturen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Betonung großer Strukturen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bewegungsunschärfe reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbereiche, auf die der Effekt beschränkt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleach Bypass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleichung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleistiftzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bogen links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bogen rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite des Bogens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite des Nebelbands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite des Rahmens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite des scharfen Bereichs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite des Übergangs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bubble-Tea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buntstiftzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C64 Farben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chrominanz ausgleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation>Farbkontrast</translation>
    </message>
    <message>
        <source>Comic-Stil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan-Stich der dunklen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan-Stich der hellen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deckkraft der Pinselstriche.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details restaurieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dezember</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dichte des Nebels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dichte des Rauchs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dicke des Blitzes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Rasterung</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Rasterung (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>Doppler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht alle Farbtöne auf dem Farbkreis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht den Farbton blauer Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht den Farbton cyanfarbener Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht den Farbton gelber Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht den Farbton grüner Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht den Farbton roter Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht den Farbton violetter Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreht die Farbe des Lichts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drehwinkel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreiecke oder Vierecke.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Flächen glätten)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Gap Fill)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Iterativ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Varianz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (soften)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD iter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (UHD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FarbOffset</source>
        <translation>Farbversatz</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe der Bildteile, die geglättet werden; im Vorschaubild aufnehmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe der Flammen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe der Lichtspuren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe der Linien.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe der Tönung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe der Umrandung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Blitzes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Filters auf dem Farbkreis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Himmels, auf dem die Sterne erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Himmels, der entrauscht wird; im Vorschaubild aufnehmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Lichts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Mondes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Nebels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Ornaments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Papiers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Polarlichts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Rahmens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Rauchs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Reflektorlichts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Verlaufs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe, deren Kanten verstärkt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe, die der Effekt verwendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe, die hinzugemischt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe, die korrigiert wird; im Vorschaubild aufnehmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe, die neutral werden soll; im Vorschaubild aufnehmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe, die zu leuchten beginnt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkräftigkeit der Lichter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkräftigkeit der Schatten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkräftigkeit des Ergebnisses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkräftigkeit des Stils.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtemperatur des Leuchtens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Kantenverstärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtonabstand zwischen den Kacheln.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtöne belichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverschiebung im Blaukanal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverschiebung im Grünkanal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverschiebung im Rotkanal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feines Rauschen gegen Stufen im Ergebnis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flaggen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flammen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fluktuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form der inneren Ecken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form des Lichts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foto Mosaik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foto Themen-Mosaik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foto-Reflektor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Buttercream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Cross-Entwicklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Dragan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: High-Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Indian Summer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Infrarot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Lith-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Low-Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Orton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Färbung der Lichter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Blauanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Grünanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Rotanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma des Blaukanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma des Grünkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma des Rotkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb-Stich der dunklen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb-Stich der hellen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Gelb in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Grün in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Himmelblau in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Königsblau in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Lila in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Magenta in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Orange in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewicht der Farbe Rot in der Palette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glasscheibe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gleicht tonnen- oder kissenförmige Verzeichnung aus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grenzwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grundfarbe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grundlinie des Lichtvorhangs; im Vorschaubild ziehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Blasen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Farbflecken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Farbflächen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Flammen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Flocken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Kreidestriche.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Kugeln.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Mosaiksteine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Pinselstriche.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Polygone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Punkte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Sterne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Umgebung, die der Effekt um jeden Bildpunkt betrachtet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Würfel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des Bildes im schwarzen Rahmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des Bogens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des Fensters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des Mondes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des Suchfensters: höher ist gründlicher und langsamer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des scharfen Bereichs um das Zentrum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Halbtonraster</translation>
    </message>
    <message>
        <source>Hebt oder senkt die Helligkeit der Farben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebt oder senkt die Helligkeit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit der Flammen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit der Lichtspuren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „Lichter“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „Schatten“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „dunkle Lichter“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „dunkle Mitteltöne“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Lichter“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Mitteltöne“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Schatten“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „tiefe Schatten“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellrot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt blaue Bildteile auf oder dunkelt sie ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt cyanfarbene Bildteile auf oder dunkelt sie ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt die Mitteltöne auf oder dunkelt sie ab, ohne Schwarz und Weiß zu verschieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt gelbe Bildteile auf oder dunkelt sie ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt grüne Bildteile auf oder dunkelt sie ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt rote Bildteile auf oder dunkelt sie ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellt violette Bildteile auf oder dunkelt sie ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramm Abgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hitze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Härte der Linien.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe der Farbzellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe der Wasserlinie; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe der Wellen in der Senkrechten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe der Wellen in der Waagerechten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe des Horizonts; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe des Lichtvorhangs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jahreszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Januar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kaleidoskop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kantenverstärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kirlian Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kirlian Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kleine Drehung zum Ausrichten des Horizonts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kohäsion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konturen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrigiert die Perspektive in der Waagerechten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrigiert stürzende Linien in der Senkrechten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreidezeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kurve über der Helligkeit: legt fest, in welchen Tonwerten der Effekt wirkt und wie stark.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kurve über der Helligkeit: wie stark die Wellenkämme Licht zurückwerfen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten um den Blitz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten um den Mond.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten um die Flammen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht am linken Bildrand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht am oberen Bildrand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht am rechten Bildrand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht am unteren Bildrand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht-Bokeh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht/Schatten färben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter färben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtrahmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichttuner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lila</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie, entlang der das Bild scharf bleibt; im Vorschaubild ziehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie, entlang der der Nebel liegt; im Vorschaubild ziehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie, von der der Verlauf ausgeht; im Vorschaubild ziehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linienhärte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linsenreflexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation>Lokale Kontur</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Lokaler Kontrast</translation>
    </message>
    <message>
        <source>Luftblasen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Kreisbahn, entlang der gemittelt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Lichtspuren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Pfade, entlang derer gemittelt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Regenstreifen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Strahlen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Striche.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge der Zoomspuren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta-Stich der dunklen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta-Stich der hellen Töne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maßstab der Glasstruktur.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maßstab der Textur: je höher, desto feiner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menge der hervorgehobenen Details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menge des Filmkorns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mischmodus und Deckkraft, mit denen das Ergebnis über das Bild gelegt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mischt das unbearbeitete Bild hinzu oder entfernt sich davon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitte der Vignette; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitte des Kaleidoskops; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitte des Zooms; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitte des scharfen Bereichs; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelpunkt der Verformung; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelpunkt des Bogens; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mondphase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motive (Fußball)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motive (Halloween)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neigung der Striche.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neigung des Regens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neumond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ob die Spuren von hellen oder dunklen Kanten ausgehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ohne Wirkung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optische Mitte; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalbild einblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ornament</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ort der Lichtquelle; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ort des Mondes; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ort, von dem die Blasen ausgehen; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percentile justieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinselstriche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinselzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polygonize</source>
        <translation>Polygonisierung</translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelisch</translation>
    </message>
    <message>
        <source>Punkt im Bild, an dem der Effekt ansetzt; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rauch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechentiefe: höher zeigt feinere Ränder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regenbogen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relief</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung des Lichts auf dem Relief; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung des Lichts auf der Folie; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung und Länge der Bewegung; im Vorschaubild ziehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung, aus der das Licht auf die Struktur fällt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung, aus der das Licht fällt; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung, aus der der Reflektor leuchtet; im Vorschaubild wählbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung, in die der Wind den Rauch weht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung, in die der Wind die Flammen weht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rote Augen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten färben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schlüsselfarbe; im Vorschaubild aufnehmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schnee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarz-Weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzpunkt des Blaukanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzpunkt des Grünkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzpunkt des Rotkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Chrominance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen HD Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Luminance (UHD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seifenblasen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sin City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sin City Invers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solarisierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Spiegelt die Projektion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spreizt oder staucht die Tonwerte um die Mitte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startwert des Zufallsmusters; gleiche Werte ergeben gleiche Bilder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Aspekt“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Belichtung“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Entfärbung“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Kompression“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Korrektur“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Lichter abschneiden“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Lichter anpassen“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Lichter“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Lichtschärfe“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Länge“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Mitteltöne“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Mitte“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Perspektive“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Qualität“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Rundung“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Ränder“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Schatten abschneiden“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Schatten anpassen“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Schatten“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Schwarzpunkt“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Seitenverhältnis“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Spreizung“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Streuung“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Vignette“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Weichzeichnung“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stellt „Weißpunkt“ des Effekts ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sternenhimmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streckt das Bild einseitig nach links oder rechts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streckt das Bild einseitig nach oben oder unten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streuung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Feuerwerk)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Glow)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Leinen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Metalle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Puzzle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Risse)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Spot)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Stoffe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Wellen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Linien.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Oberflächenstruktur.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Strahlen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Umrandung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Unschärfe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Verwirbelung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Weichzeichnung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke der Wellen im Wasser.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke des Leuchtens heller Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke und Richtung der Verwirbelung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag des Jahres, dessen Stimmung das Bild bekommt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tageszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tageszeit, deren Licht das Bild bekommt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefe des Farbreliefs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefe des Reliefs; 0 schaltet es ab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefe, in der das Bild aufgenommen scheint.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Gradient-Luminanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Intensiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Konstanter Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Exponent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Quotient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Sigmoid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping Surreal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve der grauen Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve des Blaukanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve des Grünkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve des Rotkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve: ordnet jedem Eingangswert einen Ausgangswert zu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonwerte justieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapez</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapez entzerren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapezverzerrung zwischen linkem und rechtem Rand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapezverzerrung zwischen oberem und unterem Rand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Verdrehung</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umranden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unruhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unter Wasser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation>Schleierblendung</translation>
    </message>
    <message>
        <source>Verdrehung, die nach außen zunimmt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verflüssigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergrößert das Ergebnis, damit keine leeren Ränder entstehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergrößerung der Mandelbrotmenge.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergrößerung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt den Schwarzpunkt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt den Weißpunkt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt die Farben von kühl nach warm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Cyan und Rot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Gelb und Blau.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Magenta und Grün.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebt die Farben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebung des Blaukanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebung des Grünkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebung des Rotkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verwirbeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wachsbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wahl der Textur, die der Effekt verwendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>Wassertiefe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation>Wellenverzerrung</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiche Kontur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiches Leuchten heller Bildteile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiches Leuchten um das Licht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichheit des Leuchtens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichzeichnung der Textur vor dem Einprägen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißpunkt des Blaukanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißpunkt des Grünkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißpunkt des Rotkanals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wellenreflektion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie die Tonung in den Lichtern wirkt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie die Tonung in den Schatten wirkt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie durchscheinend die Würfel sind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie durchsichtig die Tropfen sind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie eng der Rauch zusammenhält.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie eng die Blasen um die Position entstehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie eng die Flammen zusammenhalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie eng die Spuren beieinander bleiben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie entschieden Farbsäume entfernt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie flach das Spiegelbild gestaucht wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie genau ein Bildpunkt der gewählten Farbe gleichen muss.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie hell blaue Töne im Graustufenbild erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie hell cyanfarbene Töne im Graustufenbild erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie hell gelbe Töne im Graustufenbild erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie hell grüne Töne im Graustufenbild erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie hell rote Töne im Graustufenbild erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie hell violette Töne im Graustufenbild erscheinen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie kräftig der Effekt wirkt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie oft die Entrauschung wiederholt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie oft die Farbkanäle angeglichen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie oft die Glättung wiederholt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie oft die Lücken gefüllt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie oft sich der Blitz verzweigt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie plastisch die Textur in das Bild geprägt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie rot ein Bildpunkt sein muss, damit er korrigiert wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie scharf der Himmel vom Vordergrund getrennt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie schnell die Farbe mit dem Abstand zur Linie zunimmt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie schnell die Farben mit der Helligkeit wechseln.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark Details betont werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark das Bild unter dem Leuchten abgedunkelt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark das Bild zu Weiß gebleicht wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark das Bild zusätzlich entfärbt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark das Bild zusätzlich gebleicht wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark das Glas das Bild versetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark das Relief zur Farbe hin getönt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark der Blaukanal geglättet wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark der Effekt das Bild verändert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark der Grünkanal geglättet wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark der Rotkanal geglättet wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark der Vorhang wogt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Farbsäume nach außen wachsen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Flächen solarisiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Grün und Blau gemischt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Rot und Blau gemischt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Rot und Grün gemischt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Mitte aufgebläht wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Nebeltextur sichtbar ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Pfade zusammenlaufen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Steine zur Farbe ihres Bildteils getönt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Strahlen schwingen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark die Strahlen zur Mitte gezogen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark helle Bereiche zusammengedrückt werden, damit Lichter Zeichnung behalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark helle Bildteile in den Spuren leuchten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark helle Bildteile in der Bewegung leuchten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie stark helle Lichter in der Unschärfe leuchten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie unruhig der Blitz verläuft.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie unruhig die Spuren verlaufen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie viel vom Bild in den Kugeln sichtbar bleibt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie viele Elemente der Effekt verteilt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie viele Kanten gezeichnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie viele Konturen als Kanten gelten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weich das Leuchten ausläuft.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weich die Zwischenschritte des Effekts ausgeglichen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weit der Blaukanal automatisch gespreizt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weit der Blitz reicht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weit der Grünkanal automatisch gespreizt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weit der Rotkanal automatisch gespreizt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weit die Bildpunkte verstreut werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie weiß die Kreide ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie ähnlich Farben sein müssen, um eine Fläche zu bilden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie ähnlich Helligkeiten sein müssen, um eine Fläche zu bilden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie ähnliche Nachbarflächen verschmolzen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wirbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wo der Bogen links endet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wo der Bogen rechts endet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Würfel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Bildausschnitte je Achse, aus denen Steine geschnitten werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Blasen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Durchgänge.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Farbstufen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Flocken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Helligkeitsstufen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Kacheln je Seite.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Pinselschichten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Spiegelungen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Sterne.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Strahlen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Striche.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Tropfen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Wellen in der Senkrechten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der Wellen in der Waagerechten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zahl der weichgezeichneten Lichtschichten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusätzliche Verdrehung, die nach außen zunimmt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>abstoßen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>anziehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischer lokaler Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>breit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>doppelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkle Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkle Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eckig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>farbig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>genau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gewogene Farbkanäle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graue Tinte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helle Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helle Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helle Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>heller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal Frequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>idx1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>idx7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kalt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kurz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>künstlerischer Kantenverstärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manueller RGB-Punkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mehr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rund</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schmal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schnell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tief</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tiefe Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikal Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikal Frequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>viele</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wenige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weniger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zunehmend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übergang zwischen scharfem und weichem Ergebnis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>‰</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian</source>
        <translation>Ersetzt jeden Bildpunkt durch den Median seiner Nachbarn. Entfernt Salz-und-Pfeffer-Rauschen und einzelne Ausreißer, ohne Kanten zu verwischen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMfattal</source>
        <translation>Lokales Tonemapping, das jeden Bildpunkt am Mittel seiner Umgebung misst und dort weniger verdichtet, wo die Umgebung stark schwankt. Holt Zeichnung aus Lichtern und Schatten und bewahrt Details.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame</source>
        <translation>Verkleinert das Motiv um ein Zentrum und füllt den Rand mit Schwarz. Schafft Platz für Rahmen und Beschriftungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddGrain</source>
        <translation>Fügt Filmkorn hinzu, in Stärke und Körnigkeit einstellbar. Für einen analogen Look oder um Banding zu überdecken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector</source>
        <translation>Beleuchtet das Bild wie mit einem Reflektor aus einer wählbaren Richtung und Farbe. Hellt Gesichter und Motive gezielt auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustHSL</source>
        <translation>Ändert Farbton, Sättigung und Belichtung nur für einen gewählten Farbton mit Toleranz. Für die Korrektur einer einzelnen Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance</source>
        <translation>Hellt acht Tonwertbereiche von tiefen Schatten bis hellen Lichtern einzeln auf oder ab. Für feine Korrekturen einzelner Helligkeitsstufen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles</source>
        <translation>Lässt Luftblasen von einer wählbaren Stelle aufsteigen. Für Unterwasserbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirbag</source>
        <translation>Wölbt das Bild um eine wählbare Stelle nach außen oder innen. Für Fischaugen- und Aufblaseffekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance</source>
        <translation>Verstärkt Details gegenüber dem geglätteten Mittel der Umgebung so kräftig, dass ein gemalter, grafischer Eindruck entsteht. Für künstlerische HDR-Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection</source>
        <translation>Korrigiert Weiß- und Schwarzanteile gezielt in den Farben Cyan, Magenta und Gelb. Für feine Farbstiche in Lichtern und Schatten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma</source>
        <translation>Zieht übermäßig starke Farbkanäle zurück und hält dabei die Helligkeit. Mildert grelle, übersättigte Farben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBasicTools</source>
        <translation>Die Grundregler Helligkeit, Kontrast und Gamma in einem Schritt. Für schnelle allgemeine Korrekturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite</source>
        <translation>Setzt das Bild in reines Schwarz und Weiß um, gemessen an der Helligkeit der Umgebung. Für grafische Wirkungen und Strichbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass</source>
        <translation>Ahmt die Bleichbadüberbrückung des Films nach: mehr Kontrast, weniger Farbe, silbrige Wirkung. Für einen harten, kühlen Kinolook.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehBlur</source>
        <translation>Zeichnet das Bild mit der Unschärfe eines lichtstarken Objektivs weich, mit geformten Lichtpunkten. Für ein weiches, professionelles Bokeh.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight</source>
        <translation>Lässt nur die Lichter zu geformten Bokeh-Scheiben werden. Für funkelnde Lichtpunkte, etwa bei Nachtaufnahmen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBorder</source>
        <translation>Legt einen einfarbigen Rahmen um das Bild, mit eckigen oder gerundeten Innenecken. Für Präsentation und Druck.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble</source>
        <translation>Bedeckt das Bild mit einem Raster schattierter Kugeln, größer in hellen Zellen. Für grafische Rastereffekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64</source>
        <translation>Zeigt das Bild in groben Zellen mit der 16-Farben-Palette alter Heimcomputer. Für Retro- und Pixel-Art-Effekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCenterLight</source>
        <translation>Macht Bildmitte und Ränder getrennt heller oder dunkler, in Form und Lage einstellbar. Setzt das Hauptmotiv ins Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint</source>
        <translation>Zeichnet das Bild mit Kreide auf eine farbige Tafel. Für Tafelbilder und handgezeichnete Looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth</source>
        <translation>Zeichnet Rot, Grün und Blau unterschiedlich stark weich. Mildert Rauschen in einzelnen Kanälen, etwa im Blaukanal.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration</source>
        <translation>Entgraut farbige Säume an Kanten, die vom Objektiv stammen. Entfernt violette und grüne Ränder an Kontrastkanten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticMove</source>
        <translation>Skaliert Rot, Grün und Blau getrennt um die Bildmitte. Gleicht Farbsäume zum Bildrand hin aus oder erzeugt sie bewusst als Effekt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorBalance</source>
        <translation>Verschiebt die Farben zwischen Cyan und Rot, Magenta und Grün sowie Gelb und Blau. Für Farbstiche und warme oder kühle Stimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds</source>
        <translation>Entfernt fleckiges Farbrauschen, indem Farben in ruhigen Bereichen angeglichen werden. Für Farbwolken in Schatten und Flächen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast</source>
        <translation>Hebt den Kontrast jedes Farbkanals gegen seine Umgebung an. Gibt den Farben mehr Tiefe und Trennung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance</source>
        <translation>Wie der Kantenverstärker, wirkt aber nur auf einen wählbaren Farbton. Betont Strukturen etwa nur im Himmel oder im Laub.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange</source>
        <translation>Mischt die Farbkanäle untereinander: Rot mit Grün, Rot mit Blau, Grün mit Blau. Für ungewöhnliche Farblooks und Falschfarben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter</source>
        <translation>Wirkt wie ein Farbfilter vor dem Objektiv, mit einstellbarer Stärke und Entfärbung. Für farbige Stimmungen und getönte Schwarz-Weiß-Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorGradation</source>
        <translation>Eine eigene Gradationskurve für jeden Farbkanal. Für genaue Farbkorrekturen und Farblooks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorIntensity</source>
        <translation>Hebt oder senkt die Sättigung mit einer Kurve, die die Summe der Farbkanäle erhält. Belebt matte Farben oder dämpft zu kräftige.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow</source>
        <translation>Färbt Lichter und Schatten getrennt ein. Für Split-Toning, etwa warme Lichter und kühle Schatten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix</source>
        <translation>Mischt einen gewählten Farbton in das ganze Bild. Für Farbstimmungen wie warmes Abendlicht oder kühles Blau.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPalette</source>
        <translation>Hebt oder senkt die Sättigung von acht Farben einzeln, von Rot bis Magenta. Für gezielte Farbkorrekturen einzelner Farbbereiche.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint</source>
        <translation>Wandelt das Bild in eine Buntstiftzeichnung um. Für farbige, skizzenhafte Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth</source>
        <translation>Zeichnet nur Bereiche eines gewählten Farbtons weich. Glättet etwa nur den Himmel oder Hauttöne.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSolarize</source>
        <translation>Faltet die Helligkeit zurück, sodass helle Bereiche sich teilweise umkehren; Farbton und Sättigung bleiben. Ahmt die Solarisation der Dunkelkammer nach.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTemperature</source>
        <translation>Macht das Bild wärmer oder kühler. Gleicht die Farbtemperatur des Lichts aus oder setzt eine Stimmung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint</source>
        <translation>Bleicht das Bild zu Weiß hin aus, flacher und heller. Für einen verblassten, zarten Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint</source>
        <translation>Wandelt das Bild in einen Comic mit Konturlinien und flachen Farbstufen um. Für Cartoon- und Comiclooks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify</source>
        <translation>Setzt das Bild aus versetzten, schattierten Würfeln in seinen Farben zusammen. Für grafische 3D-Muster.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime</source>
        <translation>Ändert Licht und Farbe so, als sei das Bild zu einer anderen Tageszeit aufgenommen. Vom Morgenrot bis zur Abendstimmung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage</source>
        <translation>Mittelt jeden Bildpunkt mit seinen Nachbarn. Ein schneller, einfacher Rauschfilter für leicht verrauschte Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding</source>
        <translation>Mildert Streifen und Bänder in Verläufen durch eine kantenschonende Farbmittelung. Für Himmel und weiche Übergänge.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor</source>
        <translation>Ersetzt die Farbe jedes Bildpunkts durch die kantenschonend gemittelte Farbe der Umgebung, bei gleicher Helligkeit. Entfernt Farbrauschen ohne Schärfeverlust.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten</source>
        <translation>Glättet Flächen, die in der Helligkeit ruhig sind, und lässt Strukturen stehen. Für Haut, Himmel und Wände.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill</source>
        <translation>Ersetzt Bildpunkte, die stärker als der Grenzwert von ihren Nachbarn abweichen, in mehreren Durchgängen. Entfernt heiße Pixel, Kratzer und Ausreißer.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD</source>
        <translation>Entrauscht jeden Farbkanal, indem ähnliche Bildausschnitte der Umgebung gemittelt werden. Gründliche Entfernung von Farbrauschen bei erhaltenen Details.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative</source>
        <translation>Wendet die Varianz- und Min-Max-Entrauschung mehrfach hintereinander an. Für stark verrauschte Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD</source>
        <translation>Entrauscht die Helligkeit durch Mitteln ähnlicher Bildausschnitte der Umgebung. Entfernt Helligkeitsrauschen gründlich und hält Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD</source>
        <translation>Wie Entrauschen Luminance (HD), in mehreren Durchgängen. Entfernt auch hartnäckiges Helligkeitsrauschen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD</source>
        <translation>Wie Entrauschen Luminance (HD), mit größerem Suchbereich. Für stark verrauschte Bilder, dafür langsamer.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMinMax</source>
        <translation>Zieht einzelne zu helle oder zu dunkle Bildpunkte zum Mittel ihrer Nachbarn. Entfernt feines Körnchenrauschen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover</source>
        <translation>Holt an stark strukturierten Stellen die Helligkeit vor dem Entrauschen zurück. Gibt Details wieder, die ein Rauschfilter verwischt hat.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance</source>
        <translation>Mittelt nur dort, wo die Umgebung wenig schwankt, und schont Kanten. Ein ausgewogener Rauschfilter für die meisten Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate</source>
        <translation>Lässt helle Bereiche wachsen und dunkle schrumpfen. Entfernt kleine dunkle Flecken und verstärkt Lichter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirBlur</source>
        <translation>Zeichnet entlang der gezeichneten Richtung weich, mit einstellbarem Leuchten. Erzeugt den Eindruck von Bewegung und Geschwindigkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen</source>
        <translation>Mindert Bewegungsunschärfe in der eingestellten Richtung. Für leicht verwackelte Aufnahmen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDissolve</source>
        <translation>Verstreut die Bildpunkte zufällig um wenige Pixel. Lässt das Bild wie aufgelöst oder gesprenkelt wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDitherFS</source>
        <translation>Reduziert die Tonwerte mit Fehlerverteilung nach Floyd-Steinberg. Vermeidet sichtbare Stufen und gibt einen fein gerasterten Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler</source>
        <translation>Mittelt jeden Bildpunkt mit Nachbarn ähnlicher Helligkeit, wie ein Echo. Glättet weich und hält Kanten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDynamicLuminance</source>
        <translation>Hebt dunkle Bereiche an und verdichtet helle, abhängig von der Bildhelligkeit. Holt Zeichnung aus Schatten und Lichtern zugleich.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance</source>
        <translation>Verstärkt Helligkeitsunterschiede zu den Nachbarn, getrennt für grobe und feine Details. Gibt Strukturen und Kanten mehr Kraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode</source>
        <translation>Lässt dunkle Bereiche wachsen und helle schrumpfen. Entfernt kleine helle Flecken und verstärkt dunkle Linien.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFaultExposure</source>
        <translation>Ahmt Lichteinfall und Fehlbelichtung auf dem Film nach. Für den zufälligen Charme analoger Fotos.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire</source>
        <translation>Lässt Flammen aus den kontrastreichen Strukturen des Bildes aufsteigen, mit Wind und Hitze einstellbar. Für feurige Effekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags</source>
        <translation>Legt eine Landesflagge über das Bild oder rechnet sie ein. Für Fan- und Reisebilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash</source>
        <translation>Zeichnet einen verzweigten Blitz mit leuchtender Aura ins Bild. Für Gewitterstimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian</source>
        <translation>Verschmiert das Bild entlang seiner Konturen mit einer Drift nach oben. Lässt es wie verflüssigt oder zerfließend wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus</source>
        <translation>Hält einen Bereich um das Zentrum scharf und zeichnet nach außen zunehmend weich. Lenkt den Blick auf das Motiv.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik</source>
        <translation>Setzt das Bild aus kleinen Ausschnitten seiner selbst zusammen. Für Mosaikbilder aus einem Foto.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor</source>
        <translation>Ändert das Gamma jedes Farbkanals einzeln. Verschiebt die Farben der Mitteltöne, etwa gegen einen Farbstich.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussAura</source>
        <translation>Legt eine weiche Unschärfe aufhellend über ein abgedunkeltes Bild und spreizt die Tonwerte. Für eine leuchtende, traumhafte Aura.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussSmooth</source>
        <translation>Zeichnet das ganze Bild gleichmäßig weich. Für Hintergründe, Unschärfe und als Grundlage anderer Looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct</source>
        <translation>Zeigt das Bild wie durch eine strukturierte Glasscheibe, mit Lichtbrechung und Lichtquelle. Für Fenster- und Duschglas-Effekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradationLagrange</source>
        <translation>Frei formbare Gradationskurve durch Stützpunkte. Steuert Helligkeit und Kontrast jedes Tonwertbereichs genau.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen</source>
        <translation>Schärft nur an Kanten, gesteuert vom Helligkeitsverlauf, und lässt Flächen ruhig. Schärft ohne das Rauschen anzuheben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften</source>
        <translation>Glättet nur flache Bereiche und lässt Kanten unberührt, gesteuert vom Helligkeitsverlauf. Entrauscht Flächen, ohne Konturen zu verwischen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGreyscale</source>
        <translation>Wandelt in Graustufen um und legt fest, wie hell jede Farbe dabei wird. Wie Farbfilter in der Schwarz-Weiß-Fotografie.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen</source>
        <translation>Schärft die Helligkeit gegen das Mittel ähnlicher Bildausschnitte. Klare Details ohne Farbsäume.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen</source>
        <translation>Schärft jeden Farbkanal gegen das Mittel ähnlicher Bildausschnitte. Gründliches Nachschärfen ohne harte Säume.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL</source>
        <translation>Verschiebt Farbton, Sättigung und Belichtung des ganzen Bildes. Für grundlegende Farbkorrekturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv</source>
        <translation>Legt ein Halloween-Motiv über das Bild oder rechnet es ein. Für Grußkarten und Feiertagsbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHalftone</source>
        <translation>Zerlegt das Bild in ein Punkteraster wie im Zeitungsdruck. Für grafische Retro-Effekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching</source>
        <translation>Zeichnet das Bild aus vielen kurzen, schrägen Strichen in seinen Farben neu. Für einen Radierungs- oder Schraffurlook.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize</source>
        <translation>Verteilt die Helligkeiten gleichmäßiger über den Tonwertumfang. Steigert den Kontrast flauer Bilder kräftig.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHorizon</source>
        <translation>Dreht das Bild in Bogenminuten und zoomt, bis der Horizont gerade ist. Für schief aufgenommene Landschaften und Meeresbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueExpose</source>
        <translation>Hellt sechs Farbbereiche einzeln auf oder ab. Dunkelt etwa einen blauen Himmel ab oder hellt grünes Laub auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueShift</source>
        <translation>Verschiebt den Farbton von sechs Farbbereichen einzeln. Macht etwa Laub gelber oder den Himmel türkiser.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageBloom</source>
        <translation>Lässt helle Bereiche weich leuchten, in der Farbtemperatur einstellbar. Für einen strahlenden, verträumten Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth</source>
        <translation>Zeichnet weich und lässt dabei Kanten scharf. Für glatte Haut und ruhige Flächen bei klaren Konturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity</source>
        <translation>Setzt nur die Farben nahe einem gewählten Farbton in Grau und behält die übrigen. Die Umkehrung von Sin City.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKaleidoskop</source>
        <translation>Spiegelt das Bild um ein Zentrum wie in einem Kaleidoskop. Für symmetrische Muster und Ornamente.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian</source>
        <translation>Lässt von kontrastreichen Stellen Lichtstreifen entlang der Konturen ausgehen. Für eine leuchtende, energetische Aura.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensCorrection</source>
        <translation>Gleicht tonnen- und kissenförmige Verzeichnung des Objektivs aus. Macht gebogene Linien wieder gerade.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare</source>
        <translation>Fügt Linsenreflexe auf der Linie von einer Lichtquelle durch die Bildmitte ein. Für Gegenlicht- und Sonnenstimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensGlow</source>
        <translation>Fügt an einer Lichtquelle einen Lichtschein mit Strahlen ein. Für strahlende Sonnen und Lampen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder</source>
        <translation>Legt einen Rahmen aus Licht mit Aura über das Bild, in Farbe und Form einstellbar. Für leuchtende, verträumte Ränder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint</source>
        <translation>Lässt die Kanten des Bildes in ihren Farben leuchten. Wirkt wie mit Licht gezeichnet.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow</source>
        <translation>Beschneidet und korrigiert Lichter und Schatten getrennt. Rettet ausgefressene Lichter und hellt zugelaufene Schatten auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner</source>
        <translation>Liest die Helligkeit als Relief und beleuchtet es aus einer frei platzierten Richtung neu. Modelliert Formen und setzt Lichtakzente.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour</source>
        <translation>Betont Konturen durch Anhebung der Helligkeitsunterschiede an Kanten. Macht Umrisse und Strukturen deutlicher.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContrast</source>
        <translation>Verstärkt den Kontrast zwischen jedem Bildpunkt und seiner Umgebung. Gibt flauen Bildern mehr Tiefe und Klarheit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance</source>
        <translation>Gleicht Farbstiche Bereich für Bereich selbsttätig aus. Für Szenen mit gemischtem Licht, etwa Tages- und Kunstlicht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet</source>
        <translation>Zieht das Bild um ein Zentrum zusammen oder drückt es auseinander. Für verspielte Verzerrungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot</source>
        <translation>Zeichnet die Mandelbrot-Menge als farbiges Fraktal ins Bild. Für abstrakte Hintergründe und Kunstwerke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint</source>
        <translation>Setzt Schwarz- und Weißpunkt für Rot, Grün und Blau einzeln. Korrigiert Farbstiche in Schatten und Lichtern.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon</source>
        <translation>Fügt einen Mond in Größe, Phase und Lage einstellbar ein, mit Leuchten. Für Nacht- und Dämmerungsbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv</source>
        <translation>Legt ein Fußballmotiv über das Bild oder rechnet es ein. Für Fan- und Sportbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNegative</source>
        <translation>Kehrt Helligkeit und Farben um. Für Negativeffekte oder als Schritt beim Umwandeln gescannter Negative.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight</source>
        <translation>Lässt Bereiche in der Nähe eines Farbtons wie Neonröhren leuchten, über einem abgedunkelten Bild. Für Nacht- und Großstadtlooks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild</source>
        <translation>Zerlegt das Bild in Farbflächen und prägt sie als Relief mit Lichtquelle. Wirkt wie ein pastos gemaltes Ölbild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint</source>
        <translation>Glättet das Bild zu Farbflecken und lässt die Kanten zwischen ihnen stehen. Für einen einfachen Gemäldelook.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend</source>
        <translation>Blendet das unbearbeitete Bild wieder ein. Schwächt alle vorherigen Effekte gemeinsam ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOrnament</source>
        <translation>Zeichnet ein spiegelsymmetrisches Ornament aus welligen Strahlen in einer Farbe über das Bild. Für Schmuckmotive und Karten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush</source>
        <translation>Malt das Bild in Schichten aus strukturierten Pinselstrichen neu, optional mit Relief. Für einen handgemalten Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting</source>
        <translation>Zerlegt das Bild in Farbflächen, jede in ihrer mittleren Farbe. Wirkt wie mit breitem Pinsel gemalt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint</source>
        <translation>Wandelt das Bild in eine Bleistiftzeichnung aus grauen Linien um. Für skizzenhafte Porträts und Architektur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPerspective</source>
        <translation>Korrigiert stürzende Linien waagrecht und senkrecht. Richtet Gebäude und Architektur auf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics</source>
        <translation>Prägt das Bild als Relief mit Glanzlichtern wie unter Folie. Für einen glänzenden, plastischen Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPointilize</source>
        <translation>Lässt kräftige Farbflecken zu Flächen wachsen. Ergibt abstrakte, malerische Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight</source>
        <translation>Legt einen Polarlicht-Vorhang entlang einer gewählten Linie in den Himmel. Für Nachtlandschaften.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolfilter</source>
        <translation>Ahmt einen Polarisationsfilter nach: mehr Klarheit und Kontrast, gedämpfte Lichter und eine einstellbare Lichtfarbe. Für Landschaften und Himmel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize</source>
        <translation>Zerlegt das Bild in Dreiecke und Vielecke entlang seiner Kanten, jedes einfarbig. Für einen modernen Low-Poly-Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart</source>
        <translation>Wiederholt das Bild in Kacheln, jede posterisiert in eigenem Farbton. Für Pop-Art-Porträts.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPosterize</source>
        <translation>Reduziert die Helligkeit auf wenige Stufen. Ergibt einen plakativen, grafischen Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho</source>
        <translation>Dreht den Farbton mit der Helligkeit. Ergibt schrille, psychedelische Regenbogenfarben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRadialBlur</source>
        <translation>Zeichnet kreisförmig um die Bildmitte weich. Erzeugt den Eindruck einer Drehbewegung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain</source>
        <translation>Zeichnet schräge Regenstreifen über das Bild. Für Regenstimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes</source>
        <translation>Entfernt rote Augen, die der Blitz hervorruft. Am besten auf den Bereich der Augen beschränkt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection</source>
        <translation>Spiegelt das Bild unterhalb eines Horizonts wie auf einer Wasserfläche. Für Seen- und Uferstimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen</source>
        <translation>Fügt einen Regenbogen in Größe, Breite und Lage einstellbar ein. Für Landschaften nach dem Regen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts</source>
        <translation>Glättet flache Bereiche und verteilt die Reststufen mit feinem Dither. Entfernt Blockartefakte der JPEG-Kompression und Abrisse in Verläufen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRotate</source>
        <translation>Dreht, verdreht und zoomt das Bild um ein wählbares Zentrum. Für schräge Kompositionen und Wirbeleffekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSepia</source>
        <translation>Tönt das Bild in warmem Braun wie ein alter Abzug, im Farbton einstellbar. Für nostalgische Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSharpen</source>
        <translation>Schärft das Bild durch Anheben der Unterschiede zu den Nachbarpunkten. Für knackigere Details nach dem Verkleinern oder einer weichen Aufnahme.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity</source>
        <translation>Behält nur Farben nahe einem gewählten Farbton und setzt den Rest in kontrastreiches Grau. Für den Color-Key-Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSkySmooth</source>
        <translation>Entrauscht nur Bereiche in der Farbe des Himmels. Glättet einen körnigen Himmel und lässt das Motiv scharf.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke</source>
        <translation>Lässt Rauch aus den Strukturen des Bildes aufsteigen, mit Dichte, Wind und Wirbeln einstellbar. Für mystische Stimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow</source>
        <translation>Lässt Schneeflocken über das Bild fallen, in Dichte und Größe einstellbar. Für Winterstimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles</source>
        <translation>Lässt schillernde Seifenblasen von einer wählbaren Stelle aufsteigen. Für verspielte, sommerliche Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftBorderlight</source>
        <translation>Verteilt weiches Licht an den vier Bildrändern, jeder einzeln einstellbar. Hellt oder dunkelt Ränder sanft auf oder ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour</source>
        <translation>Betont Konturen weich, gemessen an einer geglätteten Fassung des Bildes. Für sanft hervortretende Umrisse.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContrast</source>
        <translation>Hebt den Kontrast an, gemessen an einer weichgezeichneten Fassung des Bildes. Ergibt weichere Übergänge als der lokale Kontrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftDetail</source>
        <translation>Hebt feine Details gegenüber einer weichgezeichneten Fassung des Bildes hervor. Für mehr Zeichnung ohne harte Kanten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian</source>
        <translation>Zeichnet entlang der Konturen des Bildes weich. Ergibt eine fließende, malerische Weichheit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRGBContrast</source>
        <translation>Überlagert jeden Farbkanal mit seiner weichgezeichneten Fassung. Ergibt ein intensives Leuchten mit kräftigen Farben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRelief</source>
        <translation>Prägt das Bild als weiches Relief, wahlweise farbig getönt. Für einen dezenten plastischen Effekt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars</source>
        <translation>Setzt einen Sternenhimmel über einen Horizont. Für Nachtbilder und Abendhimmel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth</source>
        <translation>Legt eine Stoffstruktur als Relief über das Bild. Lässt das Bild wie auf Gewebe gedruckt wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack</source>
        <translation>Legt eine Struktur aus Rissen über das Bild. Für einen gealterten Look wie bei rissiger Farbe oder altem Putz.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDouble</source>
        <translation>Blendet ein zweites Bild wie bei einer Doppelbelichtung über das Foto. Für traumartige, künstlerische Überlagerungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDust</source>
        <translation>Streut Staubkörner und Fussel über das Bild, in Dichte und Größe einstellbar. Für den Look alter Abzüge und Filme.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFilmframe</source>
        <translation>Legt einen Filmrahmen, etwa Kleinbild- oder Sofortbildrand, über das Bild. Für einen analogen Präsentationslook.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework</source>
        <translation>Fügt ein Feuerwerk in Größe, Farbe und Lage einstellbar ins Bild ein. Für festliche Nachtaufnahmen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow</source>
        <translation>Setzt einen gedrehten, skalierten Lichtschein an eine wählbare Stelle. Für leuchtende Akzente wie Sonnen oder Lampen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLight</source>
        <translation>Legt eine Lichtstruktur in wählbarem Farbton über das ganze Bild. Für Lichteinfall, Lichtflecken und stimmungsvolle Beleuchtung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen</source>
        <translation>Legt eine Leinenstruktur über das Bild. Lässt es wie auf Leinwand gedruckt oder gemalt wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal</source>
        <translation>Legt eine Metallstruktur mit einstellbarer Lichtquelle über das Bild. Lässt es wie auf Blech geprägt wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePaper</source>
        <translation>Legt eine getönte Papierstruktur über das Bild. Für den Eindruck eines Abzugs auf Büttenpapier.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureProjection</source>
        <translation>Projiziert das Bild wie mit einem Beamer in einen Raum, mit einstellbarer Perspektive und Spiegelung. Für Inszenierungen und Präsentationsmotive.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle</source>
        <translation>Zerschneidet das Bild optisch in Puzzleteile mit beleuchteten Kanten. Für verspielte Collagen und Grußkarten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot</source>
        <translation>Fügt einen Scheinwerferkegel an einer wählbaren Stelle ein. Setzt ein Motiv dramatisch ins Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureStone</source>
        <translation>Legt eine Steinstruktur in einstellbarem Winkel und Lage über das Bild. Lässt es wie auf Fels oder Mauerwerk gemalt wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureTone</source>
        <translation>Tönt das Bild mit einer gedrehten Farbstruktur, getrennt für Schatten und Lichter. Für farbige Stimmungen mit lebendiger Textur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureVignette</source>
        <translation>Eine Vignette aus einer Struktur statt eines glatten Verlaufs, mit einstellbarer Rundung und Lage. Für unregelmäßige, künstlerische Ränder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave</source>
        <translation>Legt eine Wellenstruktur mit einstellbarer Lichtquelle als Relief über das Bild. Wirkt wie ein Blick durch bewegtes Wasser oder geriffeltes Glas.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream</source>
        <translation>Fotostil mit zarten, cremigen Pastelltönen. Für weiche, romantische Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross</source>
        <translation>Ahmt die Cross-Entwicklung des Films nach: verschobene Farben, harter Kontrast, Korn und Vignette. Für einen schrillen Retro-Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan</source>
        <translation>Porträtstil mit harten Details, entsättigten Farben und kräftigem Kontrast. Für markante Charaktergesichter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey</source>
        <translation>Fotostil mit hellem Grundton, weichen Schatten und gebleichten Farben. Für luftige, freundliche Porträts und Produktbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHolga</source>
        <translation>Ahmt eine einfache Kunststoffkamera nach: Unschärfe und Vignette zum Rand, Korn und verschobene Farben. Für einen verspielten Lo-Fi-Look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer</source>
        <translation>Fotostil mit warmen, goldenen Herbstfarben und sanftem Leuchten. Für Landschaften im Herbst.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared</source>
        <translation>Ahmt Infrarotfilm nach: Farben durch einen Farbfilter weitgehend entzogen, dazu weiches Leuchten und Korn. Für surreale Landschaftsbilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint</source>
        <translation>Ahmt einen Lith-Abzug nach: harte Schatten, weiche getönte Lichter und grobes Korn. Für ausdrucksstarke Schwarz-Weiß-Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLomo</source>
        <translation>Ahmt eine Kleinbild-Spaßkamera nach: kräftige Farben, starke Vignette und Korn. Für spontane Schnappschüsse mit Charakter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey</source>
        <translation>Fotostil mit dunklem Grundton, tiefen Schatten und wenigen Lichtern. Für dramatische, geheimnisvolle Porträts und Stillleben.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton</source>
        <translation>Legt eine weichgezeichnete, helle Fassung über das scharfe Bild. Für den leuchtenden, verträumten Orton-Look in Landschaften.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMconstgradlum</source>
        <translation>Lokales Tonemapping mit gleichmäßiger Gewichtung der Helligkeitsverläufe. Ergibt eine gleichmäßige Detailzeichnung über das ganze Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMgradlum</source>
        <translation>Lokales Tonemapping, das Helligkeitsverläufe der Umgebung einbezieht. Betont Kanten und Texturen, etwa bei Architektur und Landschaft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMintense</source>
        <translation>Lokales Tonemapping mit starker Anhebung der Unterschiede zur Umgebung. Für einen intensiven, dramatischen Look mit viel Struktur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMlummeangrad</source>
        <translation>Lokales Tonemapping aus dem Helligkeitsmittel der Umgebung und ihrem Verlauf. Hebt Konturen hervor und hält große Flächen ruhig.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeandiff</source>
        <translation>Lokales Tonemapping, das Helligkeit und Farbe am Mittel der Umgebung ausrichtet. Ergibt den kräftigen, surrealen HDR-Look mit betonten Farben und Details.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanexp</source>
        <translation>Lokales Tonemapping, das die Helligkeit exponentiell zum Mittel der Umgebung abbildet. Hellt Schatten kräftig auf und bewahrt die Lichter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlin</source>
        <translation>Lokales Tonemapping aus dem Verhältnis jedes Bildpunkts zum Mittel seiner Umgebung. Ein klares, kontrastreiches Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlog</source>
        <translation>Lokales Tonemapping, das jeden Bildpunkt am logarithmischen Mittelwert seiner Umgebung misst. Gleicht große Helligkeitsunterschiede natürlich aus.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMsigmoid</source>
        <translation>Lokales Tonemapping mit einer S-förmigen Kurve um die Helligkeit der Umgebung. Verdichtet Lichter und Schatten sanft und wirkt ausgewogen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik</source>
        <translation>Setzt das Bild aus kleinen Fotos eines gewählten Themas zusammen. Für Themen-Mosaike und Poster.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltColor</source>
        <translation>Ein farbiger Verlauf über das Bild, wie ein Farbverlaufsfilter. Färbt etwa nur den Himmel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog</source>
        <translation>Legt ein Band aus strukturiertem Nebel entlang einer gewählten Linie. Für Dunst über Tälern, Wasser und Wäldern.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma</source>
        <translation>Ein weicher Helligkeitsverlauf über das Bild, wie ein Grauverlaufsfilter. Dunkelt etwa einen hellen Himmel ab, ohne den Vordergrund zu ändern.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift</source>
        <translation>Lässt nur einen Streifen scharf und zeichnet nach außen zunehmend weich. Lässt Landschaften und Städte wie Miniaturmodelle wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTrapez</source>
        <translation>Entzerrt trapezförmige Verzerrungen und streckt das Bild. Für schräg fotografierte Flächen wie Gemälde und Schilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl</source>
        <translation>Verwirbelt das Bild um ein wählbares Zentrum. Für Strudel- und Traumeffekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen</source>
        <translation>Wie Schärfen Luminance (HD), mit größerem Suchbereich. Für besonders feines Nachschärfen, dafür langsamer.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater</source>
        <translation>Schluckt Rot, Grün und Blau mit der Wassertiefe wie echtes Wasser. Lässt Bilder wie unter Wasser aufgenommen wirken.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare</source>
        <translation>Entfernt den Streulichtschleier, den helle Bereiche über das Bild legen. Stellt Kontrast und Farben in dunstigen oder gegenlichtigen Aufnahmen wieder her.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette</source>
        <translation>Dunkelt die Bildränder ab oder hellt sie auf, auf Wunsch getönt. Lenkt den Blick zur Bildmitte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWarp</source>
        <translation>Zeichnet entlang von Strahlen zu einem Zentrum weich, mit Leuchten. Erzeugt einen Zoom- oder Sprung-in-den-Hyperraum-Effekt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort</source>
        <translation>Verzerrt das Bild mit waagrechten und senkrechten Wellen. Für Spiegelungen in Wasser und verspielte Effekte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint</source>
        <translation>Prägt das Bild als beleuchtetes Relief mit glänzender Oberfläche. Wirkt wie aus Wachs geformt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedBW</source>
        <translation>Bestimmt Schwarz- und Weißpunkt aus der gewichteten Verteilung der Helligkeiten. Einzelne Ausreißer zählen kaum, die Spreizung regelt die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedRGB</source>
        <translation>Bestimmt Schwarz- und Weißpunkt jedes Farbkanals aus seiner gewichteten Verteilung. Gleicht Farbstiche selbsttätig aus.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWhitebalance</source>
        <translation>Stellt eine gewählte Farbe neutral und korrigiert damit das ganze Bild. Entfernt Farbstiche durch Kunstlicht oder Schatten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime</source>
        <translation>Ändert die Farben so, als sei das Bild zu einer anderen Jahreszeit aufgenommen. Für herbstliche oder winterliche Stimmungen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelautomaticbwpoint</source>
        <translation>Setzt Schwarz- und Weißpunkt selbsttätig an die dunkelsten und hellsten Bildpunkte. Nutzt den vollen Tonwertumfang ohne Einstellung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelmanualbwpoint</source>
        <translation>Legt Schwarz- und Weißpunkt von Hand fest und spreizt die Tonwerte dazwischen. Für kräftigeren Kontrast oder bewusst flache Bilder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint</source>
        <translation>Verschiebt Schatten, Mitteltöne und Lichter anhand von Perzentilen des Histogramms. Gleicht die Tonwerte gezielt und schonend aus.</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Abendlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Architektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleistift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtreu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtreu hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Landschaft klar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natürlich klar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzweiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzweiß dramatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stadt kühl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surreal dramatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiches Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>architecture</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>artistic</source>
        <translation>Künstlerisch</translation>
    </message>
    <message>
        <source>glow</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>monochrome</source>
        <translation>Monochrom</translation>
    </message>
    <message>
        <source>natural</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>retinex</source>
        <translation>Farbtreue</translation>
    </message>
    <message>
        <source>surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
</context>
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
    <message>
        <source>V1.15.02593</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressWindowTitle</name>
    <message>
        <source>RAW-Entwicklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Erzeugung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatische Geisterbild-Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suche Szenentyp und Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuberechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SFileFilters</name>
    <message>
        <source>Bilddateien</source>
        <translation>Bilddateien</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumivex-Halvero Projektdatei</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SafeFiles</name>
    <message>
        <source>die Einstellungen können nicht zwischengespeichert werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Datei fehlt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein Ordner, keine Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein Gerät, keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein Socket, keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein symbolischer Verweis, keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein symbolischer Verweis, der aus seinem Ordner hinausführt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eine Schleife symbolischer Verweise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zu groß (%1 Bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wird nicht gelesen: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wird nicht geschrieben: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eine Datei dieses Namens ist schon vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein freier Name mehr</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SePaCompositeImage</name>
    <message>
        <source>Die Datei ist kein lesbares Bild.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher, um das Bild zu laden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Art von Bilddaten wird nicht unterstützt.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFiles</name>
    <message>
        <source>eine Schleife symbolischer Verweise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein Ordner steht an Stelle der Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein Gerät oder Socket, keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 kann nicht gelesen oder geschrieben werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 wird nicht gelesen: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 wird nicht gelesen: %2; beiseitegelegt als %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Programmstarts</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Laden &amp; Speichern</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Einzelbilder eingeladen</translation>
    </message>
    <message>
        <source>Belichtungsreihen eingeladen</source>
        <translation>Belichtungsreihen eingeladen</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Ergebnisbilder gespeichert</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Bestehende Projekte eingeladen</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>Neue Projekte angelegt</translation>
    </message>
    <message>
        <source>In Belichtungsreihen geladene Bilddateien</source>
        <translation>In Belichtungsreihen geladene Bilddateien</translation>
    </message>
    <message>
        <source>Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe</source>
        <translation>Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe</translation>
    </message>
    <message>
        <source>Höchste Anzahl von Bilddateien in einer Belichtungsreihe</source>
        <translation>Höchste Anzahl von Bilddateien in einer Belichtungsreihe</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Größte geladene Bilddatei (in Megapixel)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>An Externe Programme übertragene Bilddateien</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Vom Plugin importierte Bilddateien</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Einzelbilder per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Belichtungsreihen per Drag &amp; Drop geladen</source>
        <translation>Belichtungsreihen per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projekte per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Ordner per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-Processing &amp; Voreinstellungen</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Aufwendigste Berechnung (in Sekunden)</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Voreinstellungen erzeugt</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Voreinstellungen gelöscht</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Voreinstellungen umbenannt</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Modulnutzung</translation>
    </message>
    <message>
        <source>Panoramaviewer geöffnet</source>
        <translation>Panoramaviewer geöffnet</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>EXIF-Informationen geöffnet</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>RAW-Entwicklung geöffnet</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Hochkontrast&apos;</source>
        <translation>HDR Dynamik Automatik &apos;Hochkontrast&apos;</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Optimal&apos;</source>
        <translation>HDR Dynamik Automatik &apos;Optimal&apos;</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Komprimiert&apos;</source>
        <translation>HDR Dynamik Automatik &apos;Komprimiert&apos;</translation>
    </message>
    <message>
        <source>Luminance-Map angesehen</source>
        <translation>Luminance-Map angesehen</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Einstellungen geöffnet</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Hilfe geöffnet</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Homepage aufgerufen</translation>
    </message>
    <message>
        <source>Updatepage aufgerufen</source>
        <translation>Updatepage aufgerufen</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>About Fenster angezeigt</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Fenster zurückgesetzt</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Zusatzfunktionen</translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation>Eingangsbilddaten zugeschnitten</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Belichtungsreihe horizontal gespiegelt</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Belichtungsreihe vertikal gespiegelt</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Belichtungsreihe nach links rotiert</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Belichtungsreihe nach rechts rotiert</translation>
    </message>
    <message>
        <source>Verschiebungen nachträglich ausgerichtet</source>
        <translation>Verschiebungen nachträglich ausgerichtet</translation>
    </message>
    <message>
        <source>Rotation nachträglich ausgerichtet</source>
        <translation>Rotation nachträglich ausgerichtet</translation>
    </message>
    <message>
        <source>Zoom nachträglich ausgerichtet</source>
        <translation>Zoom nachträglich ausgerichtet</translation>
    </message>
    <message>
        <source>Mikrodetails nachträglich ausgerichtet</source>
        <translation>Mikrodetails nachträglich ausgerichtet</translation>
    </message>
    <message>
        <source>Megapixel/Sekunde</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>alle aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>bis hierhin aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>nur diesen aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>alle deaktivieren</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>_QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation>ESC zum Abbrechen</translation>
    </message>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geisterbild Optimierung wird durchgeführt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
