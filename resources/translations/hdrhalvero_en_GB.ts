<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>BatchFiles</name>
    <message>
        <source>Das Bild ist kleiner als 500 x 500 Pixel.</source>
        <translation>The image is smaller than 500 x 500 pixels.</translation>
    </message>
</context>
<context>
    <name>Benchmark</name>
    <message>
        <source>Tonemapping</source>
        <translation>Tone mapping</translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>Details extrahieren</source>
        <translation>Detail extraction</translation>
    </message>
    <message>
        <source>Farbtöne</source>
        <translation>Colour tones</translation>
    </message>
    <message>
        <source>Skizze</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
</context>
<context>
    <name>CAddOnManager</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Diese Datei ist größer als 1 MiB und damit kein Addon; sie wird nicht gelesen.</source>
        <translation>This file is larger than 1 MiB and therefore no add-on; it is not read.</translation>
    </message>
    <message>
        <source>Dieses Addon ist nicht kompatibel zu</source>
        <translation>This add-on is not compatible with</translation>
    </message>
    <message>
        <source>Dieses Addon benötigt mindestens die Programmversion</source>
        <translation>This add-on requires at least program version</translation>
    </message>
    <message>
        <source>Ihre Programmversion ist</source>
        <translation>Your program version is</translation>
    </message>
    <message>
        <source>Addon importiert</source>
        <translation>Add-on imported</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich importiert.</source>
        <translation>The add-on was imported successfully.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich:</source>
        <translation>RESTART required:</translation>
    </message>
    <message>
        <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
        <translation>To use the add-on, please close the program and start it again.</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Import Add-on</translation>
    </message>
    <message>
        <source>Die Addon-Verwaltungsdatei %1 ist beschädigt; die Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.</source>
        <translation>The add-on bookkeeping file %1 is damaged; the add-ons&apos; files are kept. Please import the add-on again.</translation>
    </message>
    <message>
        <source>Die Addon-Verwaltungsdatei %1 ist beschädigt und wurde als %2 beiseitegelegt; die Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.</source>
        <translation>The add-on bookkeeping file %1 is damaged and was set aside as %2; the add-ons&apos; files are kept. Please import the add-on again.</translation>
    </message>
    <message>
        <source>Es konnten keine importierten Addons gefunden werden.</source>
        <translation>No imported add-ons could be found.</translation>
    </message>
    <message>
        <source>Addon</source>
        <translation>Add-on</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation>disabled</translation>
    </message>
    <message>
        <source>erfordert</source>
        <translation>requires</translation>
    </message>
    <message>
        <source>veränderte Dateien wurden festgestellt.</source>
        <translation>changed files were detected.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich</source>
        <translation>RESTART required</translation>
    </message>
    <message>
        <source>Aktivierung</source>
        <translation>Activation</translation>
    </message>
    <message>
        <source>Deaktivierung</source>
        <translation>Deactivation</translation>
    </message>
    <message>
        <source>Addon Information</source>
        <translation>Add-on Information</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Remove Add-on</translation>
    </message>
    <message>
        <source>Wollen Sie das Addon wirklich entfernen?</source>
        <translation>Do you really want to remove the add-on?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Addon entfernt</source>
        <translation>Add-on removed</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich entfernt.</source>
        <translation>The add-on was removed successfully.</translation>
    </message>
    <message>
        <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
        <translation>This extension takes effect the next time the main application starts.</translation>
    </message>
    <message>
        <source>Halvero Effekte</source>
        <translation>Halvero Effects</translation>
    </message>
</context>
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>Compare Window</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Vertical divider: the image before the processing step on the left, after it on the right</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Horizontal divider: the image before the processing step above, after it below</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Diagonal divider from the top right to the bottom left</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Diagonal divider from the top left to the bottom right</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Swap sides: the images before and after the processing step change places</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Mark a luminance range on/off</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Marking: near the thresholds, between them or outside them</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Lower and upper luminance threshold; a double click on a handle resets it</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>ItemDesc_Aspect_Foto</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
        <translation>Medium format 6 x 4.5</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Medium format 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Medium format 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Medium format 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Pocket film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>126 cartridge film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>35 mm half frame</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Subminiature film 8 x 11</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Portraet</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_A4</source>
        <translation>ISO A4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_B4</source>
        <translation>ISO B4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_C4</source>
        <translation>ISO C4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_D4</source>
        <translation>DIN D4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Goldener_Schnitt</source>
        <translation>Golden ratio</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Large postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>US postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>Large US postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>Free A:B</translation>
    </message>
    <message>
        <source>(hoch)</source>
        <translation>(portrait)</translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Crop exposure series</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Crop image</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Reset the selection to the chosen aspect ratio</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Aspect ratio of the selection</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Width of the aspect ratio</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Height of the aspect ratio</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>No guides</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Golden section guides</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Rule of thirds guides</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Golden spiral</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Mirror the golden spiral horizontally</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Mirror the golden spiral vertically</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Caption written into the saved image</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Caption on a darkened background</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Small text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Medium text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Large text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Caption at the bottom edge</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Caption at the top edge</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Reset the selection, aspect ratio and caption</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Accept the crop and caption and save</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Close the window without changing anything</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Crop every image of the exposure series to the selection</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Close the window without changing the exposure series</translation>
    </message>
</context>
<context>
    <name>CDocument</name>
    <message>
        <source>Es ist kein Bild geladen.</source>
        <translation>No image is loaded.</translation>
    </message>
</context>
<context>
    <name>CExposureBatch</name>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation>Calculating rotation alignment</translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation>Calculating shift alignment</translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation>Calculating zoom alignment</translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation>Calculating detail alignment</translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation>Calculating micro-detail alignment</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>was aligned successfully</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>not enough free memory available</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>contains a null pointer</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>contains too little information</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>needs no alignment</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>achieved no improvement</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Calculating image alignment</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Temporarily re-exposing the master image</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>is temporarily re-exposed</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Removing unneeded areas</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Restoring the master image</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Creating preview bracket</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Detecting ghosts</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Smoothing ghost areas</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>Preparing image</translation>
    </message>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>The maximum number of image files has been reached.</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Not all images could be loaded.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>The loaded image file does not have the matching resolution.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>The loaded image file has too low a resolution.</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Calculating HDR image</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Creating weight maps</translation>
    </message>
    <message>
        <source>Normalisiere Gewichtungsmaps</source>
        <translation>Normalising weight maps</translation>
    </message>
    <message>
        <source>Glätte Gewichtungsmaps</source>
        <translation>Smoothing weight maps</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusing bracket</translation>
    </message>
    <message>
        <source>Entrausche HDR-Bild</source>
        <translation>Denoising HDR image</translation>
    </message>
    <message>
        <source>Automatischer Schwarz/Weißpunkt</source>
        <translation>Automatic black/white point</translation>
    </message>
    <message>
        <source>Erzeuge Luminanz-Karte</source>
        <translation>Creating luminance map</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>HDR calculation finished</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Calculating bracket optimisation</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Determining exposures</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Bracket optimisation finished</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Saving project file.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Compressing bracket image</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Project saved</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>File error:</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>A file could not be written</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Loading project file.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Project could not be loaded</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Decompressing bracket image</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Creating preview images</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Creating synthetic images</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Project loaded</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometry Editor</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Diamond</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Shape of the geometry: from a diamond through an ellipse to a rectangle</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Sharp</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Sharpness of the geometry&apos;s edge</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>High</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Strength of the geometry</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Delete all geometries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Add a positive geometry: the filter acts only inside it</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Add a negative geometry: the filter does not act inside it</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Invert the selected geometry (positive/negative)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Duplicate the selected geometry</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Delete the selected geometry</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Invert all geometries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Show no geometry in the preview</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Show only the selected geometry in the preview</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Show all geometries in the preview</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Select the next geometry</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Select the previous geometry</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Close the window; every change is kept</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Delete all geometries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Do you really want to delete all geometries?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Loading image</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Checking file</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>The file is not an image</translation>
    </message>
</context>
<context>
    <name>CPostProcessing</name>
    <message>
        <source>Keine Nachbearbeitungsoperatoren in %1</source>
        <translation>No post-processing operators in %1</translation>
    </message>
    <message>
        <source>ist ein Ordner, keine Presetdatei</source>
        <translation>is a folder, not a preset file</translation>
    </message>
    <message>
        <source>ist keine gewöhnliche Datei</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>ist mit %1 Bytes zu groß für eine Presetdatei</source>
        <translation>is too large for a preset file at %1 bytes</translation>
    </message>
    <message>
        <source>ist in UTF-16 geschrieben; Presetdateien sind 8-Bit-Text</source>
        <translation>is written in UTF-16; preset files are 8-bit text</translation>
    </message>
    <message>
        <source>Zeile %1 endet mit einem Backslash; der Abschnitt %2 der nächsten Zeile wird als Teil ihres Werts gelesen und fällt weg</source>
        <translation>line %1 ends with a backslash; section %2 on the next line is read as part of its value and dropped</translation>
    </message>
    <message>
        <source>die Nummerierung der Operatoren springt bei %1 (erwartet %2); nicht gelesen: %3</source>
        <translation>the operator numbering jumps at %1 (expected %2); not read: %3</translation>
    </message>
    <message>
        <source>%1: der Kernelname enthält ein NUL-Zeichen; der Operator wird übergangen</source>
        <translation>%1: the kernel name contains a NUL character; the operator is skipped</translation>
    </message>
    <message>
        <source>%1: der Operator %2 ist kein bekannter Nachbearbeitungsoperator und wird übergangen</source>
        <translation>%1: operator %2 is not a known post-processing operator and is skipped</translation>
    </message>
    <message>
        <source>%1 Operatoren; ein Preset hat höchstens %2; das Preset wird nicht geladen</source>
        <translation>%1 operators; a preset holds at most %2; the preset is not loaded</translation>
    </message>
    <message>
        <source>%1 Operatoren zu den vorhandenen %2; ein Preset hat höchstens %3; nichts wird angefügt</source>
        <translation>%1 operators added to the %2 present; a preset holds at most %3; nothing is appended</translation>
    </message>
    <message>
        <source>%1: mehr als %2 Parameter; ein Operator hat höchstens %2; das Preset wird nicht geladen</source>
        <translation>%1: more than %2 parameters; an operator has at most %2; the preset is not loaded</translation>
    </message>
</context>
<context>
    <name>CProjectFile</name>
    <message>
        <source>Die Projektdatei ist unvollständig.</source>
        <translation>The project file is incomplete.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist beschädigt.</source>
        <translation>The project file is damaged.</translation>
    </message>
    <message>
        <source>Die Belichtungsreihe der Projektdatei fehlt oder ist beschädigt.</source>
        <translation>The project file&apos;s bracket is missing or damaged.</translation>
    </message>
    <message>
        <source>Eine Datei des Projekts fehlt.</source>
        <translation>A file of the project is missing.</translation>
    </message>
    <message>
        <source>Eine Datei des Projekts hat nicht die erwartete Länge.</source>
        <translation>A file of the project does not have the expected length.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist nicht lesbar.</source>
        <translation>The project file cannot be read.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist leer.</source>
        <translation>The project file is empty.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist zu groß für eine Projektdatei.</source>
        <translation>The file is too large for a project file.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist keine Textdatei (binäre Daten oder UTF-16).</source>
        <translation>The project file is not a text file (binary data or UTF-16).</translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Zahl von Belichtungen (%1).</source>
        <translation>The project file gives an invalid number of exposures (%1).</translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Bildgröße.</source>
        <translation>The project file gives an invalid image size.</translation>
    </message>
    <message>
        <source>Alle Belichtungen der Projektdatei sind synthetisch; es gibt kein Bild, aus dem sie entstehen könnten.</source>
        <translation>All exposures of the project file are synthetic; there is no image they could be made from.</translation>
    </message>
    <message>
        <source>Für die Belichtungsreihe der Projektdatei (%1 x %2 Pixel, %3 Belichtungen) reicht der Speicher nicht: %4 MB nötig, %5 MB frei.</source>
        <translation>There is not enough memory for the project&apos;s bracket (%1 x %2 pixels, %3 exposures): %4 MB needed, %5 MB free.</translation>
    </message>
    <message>
        <source>Der Pfad ist eine Schleife symbolischer Verweise.</source>
        <translation>The path is a loop of symbolic links.</translation>
    </message>
    <message>
        <source>Die Datei ist nicht zugänglich: %1</source>
        <translation>The file cannot be accessed: %1</translation>
    </message>
    <message>
        <source>Der Pfad ist ein Ordner, keine Datei.</source>
        <translation>The path is a folder, not a file.</translation>
    </message>
    <message>
        <source>Der Pfad ist eine Pipe (FIFO), keine gewöhnliche Datei.</source>
        <translation>The path is a pipe (FIFO), not a regular file.</translation>
    </message>
    <message>
        <source>Der Pfad ist keine gewöhnliche Datei (Gerät oder Socket).</source>
        <translation>The path is not a regular file (device or socket).</translation>
    </message>
    <message>
        <source>Die Projektdatei oder ihr Datenordner fehlt.</source>
        <translation>The project file or its data folder is missing.</translation>
    </message>
    <message>
        <source>Die Projektdatei stammt von einer neueren Version.</source>
        <translation>The project file comes from a newer version.</translation>
    </message>
    <message>
        <source>Projekt nicht geladen: %1: %2</source>
        <translation>Project not loaded: %1: %2</translation>
    </message>
    <message>
        <source>es nennt %1, das keine Speicherung anlegt</source>
        <translation>it names %1, which no save creates</translation>
    </message>
    <message>
        <source>der Datenordner %1 ist ein symbolischer Verweis oder kein Ordner</source>
        <translation>the data folder %1 is a symbolic link or no folder</translation>
    </message>
    <message>
        <source>%1 ist ein symbolischer Verweis</source>
        <translation>%1 is a symbolic link</translation>
    </message>
    <message>
        <source>%1 ist nicht, was die Speicherung dort anlegt</source>
        <translation>%1 is not what the save creates there</translation>
    </message>
    <message>
        <source>Das Protokoll einer unterbrochenen Speicherung %1 wird nicht ausgeführt und bleibt liegen: %2</source>
        <translation>The journal of an interrupted save %1 is not carried out and is left in place: %2</translation>
    </message>
    <message>
        <source>es ist beschädigt</source>
        <translation>it is damaged</translation>
    </message>
    <message>
        <source>Eine unterbrochene Speicherung von %1 kann nicht abgeschlossen werden.</source>
        <translation>An interrupted save of %1 cannot be completed.</translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 ist nicht zugänglich: %2</source>
        <translation>The lock file %1 is not accessible: %2</translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 ist keine gewöhnliche Datei.</source>
        <translation>The lock file %1 is not a regular file.</translation>
    </message>
    <message>
        <source>Der Ordner von %1 erlaubt keine Dateisperren (%2): eine Speicherung durch ein anderes Programm zur gleichen Zeit wird nicht abgewartet.</source>
        <translation>The folder of %1 does not allow file locks (%2): a save by another program at the same time is not waited for.</translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert; es wird gewartet, bis es fertig ist.</source>
        <translation>The project %1 is being saved by another program; waiting until it has finished.</translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert.</source>
        <translation>The project %1 is being saved by another program.</translation>
    </message>
</context>
<context>
    <name>CRawModule</name>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW Adjustment</translation>
    </message>
    <message>
        <source>Unbearbeitet</source>
        <translation>Unedited</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Defaults</source>
        <translation>Reset all settings to their default values</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Anwenden</source>
        <translation>Apply the settings to all exposures and close the window</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Schließen</source>
        <translation>Close the window without applying the settings</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Reset all settings to their default values?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CRawModuleCheckBoxDescContainer</name>
    <message>
        <source>Automatisch einpassen</source>
        <translation>Fit automatically</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window DistortionAutofit</source>
        <translation>Fit the corrected image to the frame automatically.</translation>
    </message>
    <message>
        <source>360-Grad Panorama-Modus</source>
        <translation>360-degree panorama mode</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window PanoramaMode</source>
        <translation>Treat the image as a 360-degree panorama whose left and right edges join.</translation>
    </message>
</context>
<context>
    <name>CRawModuleControls</name>
    <message>
        <source>tooltip Raw Adjust Window Grid</source>
        <translation>Show or hide a grid over the preview</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Grid Size</source>
        <translation>Spacing of the grid lines</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
        <translation>Pick a neutral colour in the preview</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
        <translation>Reset the white balance colour</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Group Defaults</source>
        <translation>Reset this section to its default values</translation>
    </message>
    <message>
        <source>Bereich zurücksetzen</source>
        <translation>Reset section</translation>
    </message>
    <message>
        <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
        <translation>Reset the settings of this section to their default values?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CRawModuleExposure</name>
    <message>
        <source>Masterbild</source>
        <translation>Master image</translation>
    </message>
</context>
<context>
    <name>CRawModuleOptions</name>
    <message>
        <source>tooltip Raw Adjust Window Preview Mode</source>
        <translation>Preview mode: calculate the preview on the preview image rather than the full-size image</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Smooth Transform</source>
        <translation>Scale the preview smoothly</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Zoom</source>
        <translation>Magnification of the preview</translation>
    </message>
</context>
<context>
    <name>CRawModuleProfileControls</name>
    <message>
        <source>Profile (%1):</source>
        <translation>Profiles (%1):</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Profile</source>
        <translation>Reset the settings to the selected profile.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Profiles</source>
        <translation>The saved camera profiles; the profile of the current camera is created automatically.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Save Profile</source>
        <translation>Save the settings in the selected profile.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Set Auto Profile</source>
        <translation>Select the profile of the current camera.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
        <translation>Reset the settings to the saved values?</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Sollen die Einstellungen gespeichert werden?</source>
        <translation>Save the settings?</translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>Das Profil &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation>The profile &quot;%1&quot; could not be saved.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Soll das Profil gespeichert werden?</source>
        <translation>Save the profile?</translation>
    </message>
</context>
<context>
    <name>CRawModuleSelector</name>
    <message>
        <source>tooltip Raw Adjust Window Category Selector All</source>
        <translation>Show all sections</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Category Selector %1</source>
        <translation>Show only the section &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>CRawModuleSliderDescContainer</name>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>cold</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
        <translation>Colour temperature of the white balance in kelvin: cooler to the left, warmer to the right.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch </source>
        <translation>high </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
        <translation>Quality of noise reduction and sharpening: higher values work more thoroughly and more slowly.</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Noise reduction</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
        <translation>Strength of the noise reduction in the brightness.</translation>
    </message>
    <message>
        <source>Farbwolken</source>
        <translation>Colour clouds</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
        <translation>Removes coloured noise clouds.</translation>
    </message>
    <message>
        <source>Banding</source>
        <translation>Banding</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
        <translation>Removes stripes from the image (banding).</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>rau</source>
        <translation>rough</translation>
    </message>
    <message>
        <source>glatt</source>
        <translation>smooth</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
        <translation>Smooths fine structures.</translation>
    </message>
    <message>
        <source>Hotpixel</source>
        <translation>Hot pixels</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
        <translation>Removes single bright defective pixels.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Sharpening</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
        <translation>Strength of the sharpening.</translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation>Cyan/Red</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
        <translation>Shifts the colours between cyan and red.</translation>
    </message>
    <message>
        <source>Magenta/Grün</source>
        <translation>Magenta/Green</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
        <translation>Shifts the colours between magenta and green.</translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation>Yellow/Blue</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
        <translation>Shifts the colours between yellow and blue.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
        <translation>Brightness of the whites.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß CyanRot</source>
        <translation>Tint of the whites between cyan and red.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
        <translation>Tint of the whites between magenta and green.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
        <translation>Tint of the whites between yellow and blue.</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
        <translation>Brightness of the blacks.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
        <translation>Tint of the blacks between cyan and red.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
        <translation>Tint of the blacks between magenta and green.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
        <translation>Tint of the blacks between yellow and blue.</translation>
    </message>
    <message>
        <source>Brillianz</source>
        <translation>Brilliance</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>brilliant</source>
        <translation>brilliant</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
        <translation>Gives the image more brilliance.</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
        <translation>Brightness of the image.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Dynamic brightness</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
        <translation>Brightness that adapts to the image content.</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
        <translation>Contrast of the image.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>darker</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>brighter</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten</source>
        <translation>Brightens or darkens the shadows.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter</source>
        <translation>Brightens or darkens the highlights.</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
    <message>
        <source>grau</source>
        <translation>grey</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
        <translation>Brightness that becomes black.</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>white</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
        <translation>Brightness that becomes white.</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation>Clarity</translation>
    </message>
    <message>
        <source>klar</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit</source>
        <translation>Contrast of large structures: softer to the left, clearer to the right.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
        <translation>Share of the clarity in the shadows.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
        <translation>Share of the clarity in the midtones.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
        <translation>Share of the clarity in the highlights.</translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation>Micro detail</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
        <translation>Contrast of fine structures.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
        <translation>Share of the micro detail in the shadows.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
        <translation>Share of the micro detail in the midtones.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
        <translation>Share of the micro detail in the highlights.</translation>
    </message>
    <message>
        <source>Aberrationsk.</source>
        <translation>Aberration corr.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
        <translation>Removes colour fringes at high-contrast edges (chromatic aberration).</translation>
    </message>
    <message>
        <source>Leuchtkraft</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
        <translation>Saturation of the colours.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>colourless</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>colourful</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Schatten</source>
        <translation>Colourfulness of the shadows.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Lichter</source>
        <translation>Colourfulness of the highlights.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Rot</source>
        <translation>Strength of the red tones.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Orange</source>
        <translation>Strength of the orange tones.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Gelb</source>
        <translation>Strength of the yellow tones.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Grün</source>
        <translation>Strength of the green tones.</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Himmelblau</source>
        <translation>Strength of the sky-blue tones.</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Royal blue</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Königsblau</source>
        <translation>Strength of the royal-blue tones.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Violett</source>
        <translation>Strength of the violet tones.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Magenta</source>
        <translation>Strength of the magenta tones.</translation>
    </message>
    <message>
        <source>Randlicht</source>
        <translation>Vignetting</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
        <translation>Brightens or darkens the image edges (vignetting).</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Lens correction</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barrel</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>pincushion</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
        <translation>Corrects barrel or pincushion distortion of the lens.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
        <translation>Rotates the image.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>vorn</source>
        <translation>front</translation>
    </message>
    <message>
        <source>hinten</source>
        <translation>back</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
        <translation>Corrects the vertical perspective.</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
        <translation>Corrects the horizontal perspective.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>smaller</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>larger</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
        <translation>Enlarges or reduces the image.</translation>
    </message>
    <message>
        <source>Trapez L-R</source>
        <translation>Keystone L-R</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
        <translation>Keystone correction between the left and right edges.</translation>
    </message>
    <message>
        <source>Trapez O-U</source>
        <translation>Keystone T-B</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>top</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>bottom</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
        <translation>Keystone correction between the top and bottom edges.</translation>
    </message>
    <message>
        <source>Strecken L-R</source>
        <translation>Stretch L-R</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
        <translation>Stretches the image to the left or right.</translation>
    </message>
    <message>
        <source>Strecken O-U</source>
        <translation>Stretch T-B</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
        <translation>Stretches the image upwards or downwards.</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>narrow</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>wide</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
        <translation>Changes the aspect ratio of the image.</translation>
    </message>
    <message>
        <source>Verschiebung L-R</source>
        <translation>Shift L-R</translation>
    </message>
    <message>
        <source>rechts </source>
        <translation>right </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
        <translation>Shifts the image to the left or right.</translation>
    </message>
    <message>
        <source>Verschiebung O-U</source>
        <translation>Shift T-B</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
        <translation>Shifts the image up or down.</translation>
    </message>
    <message>
        <source>Dunst &amp; Nebel</source>
        <translation>Haze &amp; fog</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX DunstNebel</source>
        <translation>Removes haze and fog.</translation>
    </message>
    <message>
        <source>Spitzlichter retten</source>
        <translation>Rescue highlights</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
        <translation>Recovers detail in the highlights.</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Sepia</source>
        <translation>Sepia toning.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation>Film grain</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Filmkorn</source>
        <translation>Adds film grain.</translation>
    </message>
    <message>
        <source>Verlauf oben</source>
        <translation>Gradient top</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
        <translation>Graduated filter from the top edge.</translation>
    </message>
    <message>
        <source>Verlauf unten</source>
        <translation>Gradient bottom</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
        <translation>Graduated filter from the bottom edge.</translation>
    </message>
    <message>
        <source>Verlauf links</source>
        <translation>Gradient left</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Links</source>
        <translation>Graduated filter from the left edge.</translation>
    </message>
    <message>
        <source>Verlauf rechts</source>
        <translation>Gradient right</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
        <translation>Graduated filter from the right edge.</translation>
    </message>
</context>
<context>
    <name>CRawModuleSpinBoxDescContainer</name>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
        <translation>Red, green and blue of the colour that is to become white; pick it from the image with the pipette.</translation>
    </message>
</context>
<context>
    <name>CRawModuleValueContainer</name>
    <message>
        <source>Weißabgleich</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>Entrauschen / Schärfen</source>
        <translation>Noise reduction / sharpening</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Colour balance</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Verzeichnung</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>FX</source>
        <translation>FX</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
</context>
<context>
    <name>CResultSaveCommands</name>
    <message>
        <source>MyImage</source>
        <translation>MyImage</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Save Result Image</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Preview mode! Recalculate before sending?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Preview mode! Recalculate?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Preparing to save.</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save Depth Map</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Saving depth map</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Not enough memory available to save.</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Save mask</translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation>Saving mask</translation>
    </message>
    <message>
        <source>Datei ersetzen?</source>
        <translation>Replace file?</translation>
    </message>
    <message>
        <source>Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?</source>
        <translation>The file %1 already exists. Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>CSePa_MainControls</name>
    <message>
        <source>tooltip Selective Painter Window 1-Zu-1 Zoom</source>
        <translation>Show the picture at actual size (1:1)</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Zoom</source>
        <translation>Magnification of the painting view</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskContainer</name>
    <message>
        <source>Maske laden</source>
        <translation>Load mask</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Datei %1 ist kein lesbares Bild.</source>
        <translation>The file %1 is not a readable image.</translation>
    </message>
    <message>
        <source>Das Bild hat %1 x %2 Pixel, die Maske %3 x %4 Pixel. Es kann nur ein Bild in der Größe der Maske geladen werden.</source>
        <translation>The image has %1 x %2 pixels, the mask %3 x %4 pixels. Only an image of the mask&apos;s size can be loaded.</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskControls</name>
    <message>
        <source>mask_standard_originalblend</source>
        <translation>Original blend</translation>
    </message>
    <message>
        <source>mask_standard_expose_pos</source>
        <translation>Exposure +</translation>
    </message>
    <message>
        <source>mask_standard_expose_neg</source>
        <translation>Exposure −</translation>
    </message>
    <message>
        <source>mask_standard_colorize_pos</source>
        <translation>Colour +</translation>
    </message>
    <message>
        <source>mask_standard_colorize_neg</source>
        <translation>Colour −</translation>
    </message>
    <message>
        <source>mask_standard_hueshift</source>
        <translation>Hue shift</translation>
    </message>
    <message>
        <source>mask_standard_sharpen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>mask_standard_blur</source>
        <translation>Blur</translation>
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
        <translation>Contrast +</translation>
    </message>
    <message>
        <source>mask_standard_contrast_neg</source>
        <translation>Contrast −</translation>
    </message>
    <message>
        <source>Mask control</source>
        <translation>Mask control</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Standard</source>
        <translation>Effect masks: change exposure, colour, sharpness, detail and contrast where you paint.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Composite</source>
        <translation>Composite masks: blend another picture into the painted area.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Texture</source>
        <translation>Texture masks: lay a texture over the painted area.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Subtype Selector</source>
        <translation>The mask you paint on. A green square marks masks that are switched on.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Activate Mask</source>
        <translation>Switch the selected mask on or off.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Intensity</source>
        <translation>How strongly the selected mask acts.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Remove Mask</source>
        <translation>Delete the selected mask with all its settings.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Undo</source>
        <translation>Undo the mask&apos;s last change.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Invert Mask</source>
        <translation>Invert the mask.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Clear Mask</source>
        <translation>Clear the mask.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Copy Mask</source>
        <translation>Copy the mask to the clipboard.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask</source>
        <translation>Paste the mask from the clipboard.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Save Mask</source>
        <translation>Save the mask as a greyscale picture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Load Mask</source>
        <translation>Load the mask from a picture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Defaults</source>
        <translation>Set the mask&apos;s sliders back to their defaults.</translation>
    </message>
    <message>
        <source>mask_composite_%1</source>
        <translation>Composite %1</translation>
    </message>
    <message>
        <source>mask_texture_%1</source>
        <translation>Texture %1</translation>
    </message>
    <message>
        <source>Maske Löschen</source>
        <translation>Delete mask</translation>
    </message>
    <message>
        <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
        <translation>Delete the mask together with all its settings?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Selector</source>
        <translation>Choose the picture to blend in. It is scaled to the size of the image.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Tiling</source>
        <translation>Tile the picture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Auto Aspect</source>
        <translation>Keep the picture&apos;s aspect ratio.</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Aspect</source>
        <translation>Aspect ratio of the picture.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Zoom</source>
        <translation>Magnification of the picture.</translation>
    </message>
    <message>
        <source>Scroll horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Horizontal</source>
        <translation>Move the picture horizontally.</translation>
    </message>
    <message>
        <source>Scroll vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Vertical</source>
        <translation>Move the picture vertically.</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Luminance</source>
        <translation>Brightness of the picture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Selector</source>
        <translation>Choose the texture.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Scale</source>
        <translation>Size of the texture.</translation>
    </message>
    <message>
        <source>Specularity</source>
        <translation>Gloss</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Specularity</source>
        <translation>Gloss of the texture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Luminance</source>
        <translation>Brightness of the texture.</translation>
    </message>
    <message>
        <source>Image structure</source>
        <translation>Image structure</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Image Structure</source>
        <translation>How much of the image&apos;s structure shows through the texture.</translation>
    </message>
    <message>
        <source>Distortion horizontal</source>
        <translation>Horizontal distortion</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Horizontal</source>
        <translation>Horizontal distortion of the texture.</translation>
    </message>
    <message>
        <source>Distortion vertical</source>
        <translation>Vertical distortion</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Vertical</source>
        <translation>Vertical distortion of the texture.</translation>
    </message>
    <message>
        <source>Color source</source>
        <translation>Colour source</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Color source</source>
        <translation>Colour from the texture or from the image.</translation>
    </message>
    <message>
        <source>Das Bild %1 konnte nicht geladen werden.</source>
        <translation>The picture %1 could not be loaded.</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Load picture</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskDisplayControls</name>
    <message>
        <source>Mask opacity</source>
        <translation>Mask opacity</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Opacity</source>
        <translation>Opacity with which the selected mask is shown over the picture.</translation>
    </message>
</context>
<context>
    <name>CSePa_PageControls</name>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Close</source>
        <translation>Close the window; the masks stay with the project</translation>
    </message>
</context>
<context>
    <name>CSePa_PaintControls</name>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add</source>
        <translation>Paint: the brush adds to the selected mask.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add Clip</source>
        <translation>Paint up to the opacity: the brush adds, at most up to the set opacity.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract</source>
        <translation>Erase: the brush removes from the selected mask.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract Clip</source>
        <translation>Erase down to the opacity: the brush removes, at most down to the set opacity.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Fill</source>
        <translation>Fill: a click fills the selected mask with the set opacity.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Fill</source>
        <translation>Filling brush: acts evenly over its whole area.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Raycast</source>
        <translation>Ray brush: acts from its centre and loses strength at edges in the picture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Color</source>
        <translation>Pick by colour: takes areas of the picture with a similar colour.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Luminanz</source>
        <translation>Pick by luminance: takes areas of the picture with a similar brightness.</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Size</source>
        <translation>Size of the brush.</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Tolerance</source>
        <translation>Tolerance of the pick: how far colour or brightness may differ.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Opacity</source>
        <translation>Opacity of the brush and of the fill.</translation>
    </message>
    <message>
        <source>Edgedetect</source>
        <translation>Edge detect</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Edgedetect</source>
        <translation>Edge detection: how strongly the brush stops at edges in the picture.</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Softness</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Softness</source>
        <translation>Softness of the brush&apos;s rim.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
</context>
<context>
    <name>CSelectivePainter</name>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selective Painting</translation>
    </message>
    <message>
        <source>Die Masken haben die Größe %1 x %2, das Bild hat %3 x %4 Pixel. Die Masken bleiben erhalten; der Selective Painter öffnet erst wieder bei gleicher Größe.</source>
        <translation>The masks are %1 x %2, the picture is %3 x %4 pixels. The masks are kept; selective painting opens again once the sizes match.</translation>
    </message>
</context>
<context>
    <name>CSendToCommands</name>
    <message>
        <source>MyImage</source>
        <translation>MyImage</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Der Exportordner „%1“ ist kein privater Ordner dieses Benutzers (eine Verknüpfung oder für andere offen). Es wird nichts darin gespeichert oder gelöscht.</source>
        <translation>The export folder “%1” is not a private folder of this user (a link, or open to others). Nothing is saved or deleted in it.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>App konnte nicht gestartet werden.</source>
        <translation>The application could not be started.</translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation>Export not possible</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation>Example projects cannot be exported.</translation>
    </message>
</context>
<context>
    <name>CSequencePlayer</name>
    <message>
        <source>Sequence Player</source>
        <translation>Sequence Player</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Enable Image Blend</source>
        <translation>Cross-fade neighbouring exposures</translation>
    </message>
    <message>
        <source>Gewichtung</source>
        <translation>Weighting</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Weight Blend</source>
        <translation>How strongly the exposures&apos; weights shape the picture</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode PingPong</source>
        <translation>Play back and forth</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Forward</source>
        <translation>Play forward in a loop</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Backward</source>
        <translation>Play backward in a loop</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Play Pause</source>
        <translation>Play or pause</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Speed</source>
        <translation>Playing speed</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Defaults</source>
        <translation>Restore the defaults</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Close</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>CSeriesCropCommands</name>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>The selected crop is below the minimum size. The crop will be adjusted</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Cropping image data</translation>
    </message>
</context>
<context>
    <name>CSeriesGeometryCommands</name>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calculating post-processing</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Rotating image data</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Mirroring image data</translation>
    </message>
</context>
<context>
    <name>CStencilPainter</name>
    <message>
        <source>Stencil Painter</source>
        <translation>Stencil Painter</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Zoom</source>
        <translation>Magnification of the large view. A double click on free image area shows the whole image.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Variation</source>
        <translation>Variation view: makes dust, spots and scratches stand out.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Variation Intensity</source>
        <translation>Strength of the variation view.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Active</source>
        <translation>Switch the corrections in the large view on or off.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Sources</source>
        <translation>Show the source areas of all corrections.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Recalc All</source>
        <translation>Search the automatic source areas of all corrections again.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete All</source>
        <translation>Delete all corrections.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil</source>
        <translation>New correction: then click the place in the image to correct.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil Size</source>
        <translation>Size of new corrections.</translation>
    </message>
    <message>
        <source>Selektierter Bereich</source>
        <translation>Selected area</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Size</source>
        <translation>Size of the selected correction; its source area is searched again afterwards.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Best Match</source>
        <translation>Search the source area of the selected correction automatically again.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete</source>
        <translation>Delete the selected correction.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Finish</source>
        <translation>Close the window; the corrections are kept for the next opening.</translation>
    </message>
    <message>
        <source>Korrektureinheiten</source>
        <translation>Corrections</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Alle Korrekturen löschen</source>
        <translation>Delete all corrections</translation>
    </message>
    <message>
        <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
        <translation>Do you really want to delete all corrections?</translation>
    </message>
    <message>
        <source>Korrektur löschen</source>
        <translation>Delete correction</translation>
    </message>
    <message>
        <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
        <translation>Do you really want to delete the selected correction?</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Texture Selector</translation>
    </message>
</context>
<context>
    <name>CToolWindowOpeners</name>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selective Painting</translation>
    </message>
    <message>
        <source>Der Selective Painter malt Masken über das Ergebnis der Nachbearbeitung. Bitte zuerst ein Bild nachbearbeiten.</source>
        <translation>Selective painting paints masks over the post-processing result. Please post-process a picture first.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CUndoPoint</name>
    <message>
        <source>Der Ordner %1 ist nicht zugänglich: %2</source>
        <translation>The folder %1 cannot be accessed: %2</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden: %2</source>
        <translation>The folder %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>%1 ist ein symbolischer Verweis; ein Undo-Punkt folgt ihm nicht</source>
        <translation>%1 is a symbolic link; an undo point does not follow it</translation>
    </message>
    <message>
        <source>%1 ist kein Ordner</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>Nicht alle Dateien des Undo-Punkts in %1 konnten geschrieben werden.</source>
        <translation>Not all files of the undo point in %1 could be written.</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden.</source>
        <translation>%1 cannot be written.</translation>
    </message>
</context>
<context>
    <name>HDRAboutWindow</name>
    <message>
        <source>Über LUMIVEX Halvero</source>
        <translation>About Lumivex Halvero</translation>
    </message>
    <message>
        <source>LUMIVEX About copyright text &amp; links</source>
        <translation>&lt;span&gt;© 2026 Lumivex&lt;/span&gt;&lt;/H4&gt;&lt;p&gt;All rights reserved.&lt;br&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Lumivex Halvero homepage&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About credits Liste</source>
        <translation>&lt;p&gt;Lumivex Halvero is made by the Lumivex team.&lt;/p&gt;&lt;p&gt;Icons: the Silk icon set by Mark James (famfamfam.com), under the Creative Commons Attribution 2.5 licence (&lt;a href=&quot;https://creativecommons.org/licenses/by/2.5/&quot;&gt;licence&lt;/a&gt;). The gradient presets, the logo, the arrows and the cursors are our own drawings.&lt;/p&gt;&lt;p&gt;Our thanks go to the authors of the free libraries listed below, without which this program would not exist.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About License Liste</source>
        <translation>&lt;p&gt;&lt;b&gt;Qt 6&lt;/b&gt; (libQt6Core, libQt6Gui, libQt6Widgets, libQt6Network, libQt6Concurrent, libQt6Xml): the application framework of the interface, used under the GNU Lesser General Public License version 3 (LGPL 3). The libraries are linked dynamically and can be replaced by other builds of the same version. &lt;a href=&quot;https://www.gnu.org/licenses/lgpl-3.0.html&quot;&gt;Licence text&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;FreeImage&lt;/b&gt; (libfreeimage): reading and writing of the picture files, used under the FreeImage Public License 1.0; FreeImage in turn uses libjpeg, libpng, LibRaw, OpenEXR, OpenJPEG, libwebp and JPEG XR, each under its own licence. &lt;a href=&quot;https://freeimage.sourceforge.io/license.html&quot;&gt;Licence text&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;LibTIFF&lt;/b&gt; (libtiff): metadata of TIFF files, under the permissive libtiff licence (BSD-style). &lt;a href=&quot;https://libtiff.gitlab.io/libtiff/project/license.html&quot;&gt;Licence text&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;zlib&lt;/b&gt; (libz): compression of project buffers, under the zlib licence. &lt;a href=&quot;https://zlib.net/zlib_license.html&quot;&gt;Licence text&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;OpenCL ICD loader&lt;/b&gt; (libOpenCL): access to the graphics processors, loaded at run time, under the BSD 2-clause licence.&lt;/p&gt;&lt;p&gt;&lt;b&gt;libglvnd&lt;/b&gt; (libOpenGL, libGLX): the OpenGL dispatch libraries the toolkit draws with, under an MIT-style licence.&lt;/p&gt;&lt;p&gt;The C and C++ runtime libraries of the GNU system (glibc, libstdc++) are used under the LGPL 2.1 and the GPL 3 with the GCC Runtime Library Exception.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>About Groupbox Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>About Groupbox License</source>
        <translation>Licences</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About verlassen</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Variants browser</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Close browser</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Closes the variants browser without a choice</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Operating system</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>A serious memory error has occurred</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>A serious error has occurred</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Client version</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>A project file has been saved - this project will be loaded automatically at the next regular start of the program.</translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe</source>
        <translation>Found exposure series</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe Browser</source>
        <translation>Found exposure series: double-click its preview to open it as a project</translation>
    </message>
    <message>
        <source>Als Projekt öffnen</source>
        <translation>Open as project</translation>
    </message>
    <message>
        <source>Belichtungsreihe deaktivieren</source>
        <translation>Deactivate exposure series</translation>
    </message>
    <message>
        <source>Belichtungsreihe entfernen</source>
        <translation>Remove exposure series</translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation>Move image to a new series</translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation>Cut image</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Paste image</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove image</translation>
    </message>
    <message>
        <source>HDR Berechnung</source>
        <translation>HDR calculation</translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation>The exposure series could not be loaded.</translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation>Post-processing</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Exposure series</translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Choose the folder that holds the exposure series</translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation>Grouping:</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Choose how images are grouped into series</translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation>Automatic grouping</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Single images</translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation>Groups of %1 images</translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation>Include sub-folders</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Also read the images of every sub-folder of the source folder</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Choose the folder for the result images</translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Choose the file format of the results</translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation>Re-sort files on disk</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Only copy each series&apos; files into the target folder under new names</translation>
    </message>
    <message>
        <source>Namensmaske:</source>
        <translation>Name mask:</translation>
    </message>
    <message>
        <source>tooltip Namensmaske LineEdit</source>
        <translation>Name mask: each run of # becomes the series number, then the image number</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Reset Button</source>
        <translation>Empty the name mask</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Default Button</source>
        <translation>Use the default name mask</translation>
    </message>
    <message>
        <source>Originaldateien löschen</source>
        <translation>Delete original files</translation>
    </message>
    <message>
        <source>tooltip Originaldateien löschen</source>
        <translation>Delete the original files after copying</translation>
    </message>
    <message>
        <source>Unterverzeichnis pro Sequenz anlegen</source>
        <translation>One sub-folder per series</translation>
    </message>
    <message>
        <source>tooltip Unterverzeichnis anlegen</source>
        <translation>Create a sub-folder in the target folder for each series</translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>HDR Voreinstellung:</source>
        <translation>HDR preset:</translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>HDR merge preset for every series</translation>
    </message>
    <message>
        <source>PP Voreinstellung:</source>
        <translation>Post-processing:</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Post-processing preset for every series</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360° panorama mode</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Calculate the images as 360° panoramas (the edges join)</translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation>Automatic image optimisation</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Optimise every result automatically</translation>
    </message>
    <message>
        <source>Batch Belichtungsreihenbereich</source>
        <translation>The exposure series found; right-click a series for its menu</translation>
    </message>
    <message>
        <source>Button alle Reihen aktivieren</source>
        <translation>Activate all</translation>
    </message>
    <message>
        <source>alle Reihen aktivieren</source>
        <translation>Activate all series</translation>
    </message>
    <message>
        <source>Button alle Reihen deaktivieren</source>
        <translation>Deactivate all</translation>
    </message>
    <message>
        <source>alle Reihen deaktivieren</source>
        <translation>Deactivate all series</translation>
    </message>
    <message>
        <source>Button 1-Bild Reihen entfernen</source>
        <translation>Remove 1-image series</translation>
    </message>
    <message>
        <source>1-Bild Reihen entfernen</source>
        <translation>Remove every series of one image</translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation>Reset the batch processing to its defaults</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Cancel the batch processing</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Start the batch processing</translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Close the browser</translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext lumivex</source>
        <translation>&lt;b&gt;Exposure series browser&lt;/b&gt;&lt;br&gt;Choose a folder: its images are grouped into exposure series and shown with a preview. Double-click a preview, or choose &quot;Open as project&quot; in a series&apos; menu, to open it.</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext lumivex</source>
        <translation>&lt;b&gt;Batch processing&lt;/b&gt;&lt;br&gt;Choose the source and target folders: the images are grouped into exposure series, each shown with a preview. Active series are merged with the chosen HDR preset and saved in the chosen format.</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation>Please choose valid source and target folders...</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation>Choose source folder</translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation>Choose target folder</translation>
    </message>
    <message>
        <source>Der Quellordner wird nach Dateien durchsucht.</source>
        <translation>Searching the source folder for files.</translation>
    </message>
    <message>
        <source>Der Quellordner enthält keine Bilddateien.</source>
        <translation>The source folder holds no image files.</translation>
    </message>
    <message>
        <source>Order wird nach Belichtungsreihen durchsucht...</source>
        <translation>Searching the folder for exposure series...</translation>
    </message>
    <message>
        <source>Nicht geladene Dateien:</source>
        <translation>Files not loaded:</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht vorbereitet werden.</source>
        <translation>The image could not be prepared.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message>
        <source>Previews der gefundenen Belichtungsreihen werden erzeugt...</source>
        <translation>Creating previews of the series found...</translation>
    </message>
    <message>
        <source>Belichtungsreihen anpassen oder Berechnung starten</source>
        <translation>Adjust the series or start the calculation</translation>
    </message>
    <message>
        <source>Bildersuche abgeschlossen</source>
        <translation>Image search finished</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8-bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-bit (*.tiff)</translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation>PNG 16-bit (*.png)</translation>
    </message>
    <message>
        <source>JPEG 2000 16-Bit (*.jp2)</source>
        <translation>JPEG 2000 16-bit (*.jp2)</translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation>Radiance RGBE (*.hdr)</translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation>OpenEXR (*.exr)</translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif32)</source>
        <translation>TIFF 32-bit (*.tif32)</translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation>Portable Float Map 32-bit (*.pfm)</translation>
    </message>
    <message>
        <source>(nicht geladen: %1)</source>
        <translation>(not loaded: %1)</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation>Batch file sorting has been switched on.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>starte...</source>
        <translation>starting...</translation>
    </message>
    <message>
        <source>Progress Stapelverarbeitung starten</source>
        <translation>Starting batch processing</translation>
    </message>
    <message>
        <source>Wird abgebrochen</source>
        <translation>Cancelling</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Sekunde</source>
        <translation>second</translation>
    </message>
    <message>
        <source>abgeschlossen</source>
        <translation>done</translation>
    </message>
    <message>
        <source>geschätze Restzeit</source>
        <translation>estimated time left</translation>
    </message>
    <message>
        <source>Speichere</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Der Name ist kein gültiges UTF-8; die Datei wird nicht geladen.</source>
        <translation>The name is not valid UTF-8; the file is not loaded.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung beendet: %1 gespeichert, %2 übersprungen, %3 fehlgeschlagen</source>
        <translation>Batch processing finished: %1 saved, %2 skipped, %3 failed</translation>
    </message>
    <message>
        <source>Belichtungsreihen-Browser</source>
        <translation>Bracket Browser</translation>
    </message>
    <message>
        <source>Bitte gültigen Quellordner wählen...</source>
        <translation>Please choose a valid source folder...</translation>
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
        <translation>Exit</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow verlassen</source>
        <translation>End the benchmark and close the window</translation>
    </message>
    <message>
        <source>Ihr Ergebnis</source>
        <translation>Your result</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Marks</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Weight presets</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Presets that set the weights of all exposures at once</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Include or exclude this exposure in the merge</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget lumivex</source>
        <translation>The exposures of the bracket: thumbnail, weight map, weight and exposure value of each image. Uncheck an image to leave it out of the merge, or set one as the master.</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Bracket with %n image</numerusform>
            <numerusform>Bracket with %n images</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Bracket</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>All equal</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>By luminance</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>By congruence</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>By luminance and congruence</translation>
    </message>
    <message>
        <source>HDR WeightPreset Master dominant</source>
        <translation>Master image dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Hell dominant</source>
        <translation>Bright images dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Dunkel dominant</source>
        <translation>Dark images dominant</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>The exposure as loaded</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Weight map: bright areas contribute more to the merge</translation>
    </message>
    <message>
        <source>Tooltip Als Master setzen</source>
        <translation>Use this exposure as the master image (reference for alignment and de-ghosting)</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthetic</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>A synthetic exposure computed from the other images</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove image</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Global weight</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>How strongly this exposure contributes to the merged image</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Exposure value</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Exposure value of this image in EV</translation>
    </message>
    <message>
        <source>%1 EV</source>
        <translation>%1 EV</translation>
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
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Please click the link to download it</translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation>Update information</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>News</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <extracomment>The homepage&apos;s web address; &quot;CODE_HOMEPAGEURL&quot; stands for the homepage template. A text that is no http or https address opens nothing.</extracomment>
        <translation>(no address)</translation>
    </message>
    <message>
        <source>UpdatePage URL</source>
        <extracomment>The update page&apos;s web address; &quot;CODE_UPDATEPAGEURL&quot; stands for the update page template. A text that is no http or https address opens nothing.</extracomment>
        <translation>(no address)</translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Select a Gradient Preset</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Choose this gradient and close the window</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation>Close the window without choosing a gradient</translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation>cumulative</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Show the luminance in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Show the red channel in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Show the green channel in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Show the blue channel in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Show the cumulative histogram</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoom factor</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>smaller</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>larger</translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>MP</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation>Preview mode on/off</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Display quality: smooth (on) or fast (off) scaling of the preview</translation>
    </message>
    <message>
        <source>Luminance Map anzeigen</source>
        <translation>Show luminance map</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Show/hide additional functions</translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation>Crop bracket</translation>
    </message>
    <message>
        <source>horizontal spiegeln</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>vertikal spiegeln</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen</source>
        <translation>Rotate 90° left</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen</source>
        <translation>Rotate 90° right</translation>
    </message>
    <message>
        <source>Align Verschiebung</source>
        <translation>Align shift afterwards</translation>
    </message>
    <message>
        <source>Align Rotate</source>
        <translation>Align rotation afterwards</translation>
    </message>
    <message>
        <source>Align Zoom</source>
        <translation>Align zoom afterwards</translation>
    </message>
    <message>
        <source>Align MikroDetail</source>
        <translation>Align micro-details afterwards</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Bracket</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR Methods</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>EXIF Information</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>HDR Histogram</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expert Mode</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Lumivex Halvero Start</source>
        <translation>&lt;html&gt;&lt;body style=&quot;text-align:center&quot;&gt;&lt;p&gt;&lt;img src=&quot;images\\startup.png&quot; width=&quot;280&quot;&gt;&lt;/p&gt;&lt;h2&gt;Lumivex Halvero&lt;/h2&gt;&lt;p&gt;HDR images from exposure brackets: load, merge, tone-map, save.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Edit a single image:&lt;/b&gt; File &amp;gt; Load single image... or drag the image onto the window.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Merge a bracket:&lt;/b&gt; File &amp;gt; Load bracket... and choose two or more shots of the same scene at different exposures.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Home page&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Automatically saved project</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>An automatically saved project was found. Do you want to load it?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Start page</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Open Project...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Load Sample</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Save Project As...</translation>
    </message>
    <message>
        <source>lumivex halvero Einzelbild laden...</source>
        <translation>Load Single Image...</translation>
    </message>
    <message>
        <source>Belichtungsreihe laden...</source>
        <translation>Load Bracket...</translation>
    </message>
    <message>
        <source>Belichtungsreihen-Browser...</source>
        <translation>Bracket Browser...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Save Result Image...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Print Result Image...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;Halvero&apos;-Produktfamilie.</source>
        <translation>Sends the current image to the selected application of the &apos;Halvero&apos; product family.</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;Halvero&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Choose an application of the &apos;Halvero&apos; product family to send to.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Open Result Image Externally</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Set Undo Point</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Restore Undo Point</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Image Sequence Player</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW Adjustment</translation>
    </message>
    <message>
        <source>Belichtungsreihe bearbeiten</source>
        <translation>Edit Bracket</translation>
    </message>
    <message>
        <source>RAW-Entwicklung lumivex...</source>
        <translation>RAW Development...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Reset Windows</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Lumivex Halvero Homepage</source>
        <translation>Lumivex Halvero Home Page</translation>
    </message>
    <message>
        <source>Lumivex Halvero updatePage</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Über Lumivex Halvero...</source>
        <translation>About Lumivex Halvero...</translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Keyboard Shortcuts...</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>Supported RAW Formats...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Information Window</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Show/Hide Interface</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Import Add-on</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Remove Add-on</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Add-on Information</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Addons</source>
        <translation>Add-ons</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Image Functions</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>lumivex halvero Einzelbild laden</source>
        <translation>Load Single Image</translation>
    </message>
    <message>
        <source>Belichtungsreihe laden</source>
        <translation>Load Bracket</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Bilder oder Projedateien laden.</source>
        <translation>Load images or project files.</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calculating post-processing</translation>
    </message>
    <message>
        <source>Projekt überschreiben nicht nöglich</source>
        <translation>Project cannot be overwritten</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht überschrieben werden.</source>
        <translation>Sample projects cannot be overwritten.</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MyProject</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>File error:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>could not be created</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load Project</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>The project files are not compatible.</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>The project files are incomplete.</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Undo recovery</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt wurde verändert. Wollen Sie es vorher speichern?</source>
        <translation>The current project has been changed. Do you want to save it first?</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>is saved as an 8-bit .tif.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>is saved as an 8-bit .png.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>is saved as an 8-bit .jpg.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>is saved as a 16-bit .tiff.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>is saved as a 16-bit .png.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>is saved as a 16-bit .jp2.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation>is saved as a 16-bit .ppm.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>is saved as HDR .hdr.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>is saved as OpenEXR .exr.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>is saved as a 32-bit .tif32.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>is saved as a 32-bit .pfm.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Not enough memory available to save.</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Saved successfully</translation>
    </message>
    <message numerus="yes">
        <source>Es können maximal %n Bilder geladen werden.</source>
        <translation>
            <numerusform>At most %n image can be loaded.</numerusform>
            <numerusform>At most %n images can be loaded.</numerusform>
        </translation>
    </message>
    <message>
        <source>Lumivex Halvero</source>
        <translation>Lumivex Halvero</translation>
    </message>
    <message>
        <source>Vorschau-Hintergrund in der Umgebungsfarbe des Bildes</source>
        <translation>Preview background in the picture&apos;s surrounding colour</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Bytes (höchstens %2)</source>
        <translation>layout state of %1 bytes (at most %2)</translation>
    </message>
    <message>
        <source>Layoutzustand nicht lesbar</source>
        <translation>layout state unreadable</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Frame colour: ambient</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Frame colour: grey card</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Batch processing...</translation>
    </message>
    <message>
        <source>32-Bit Stapelverarbeitung...</source>
        <translation>32-bit batch processing...</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Undo storage space</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>Little storage space is left for further undo points. Do you want the undo points to be cleaned up automatically?</translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Loading refused</translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation>No new image data can be loaded during a calculation.</translation>
    </message>
    <message>
        <source>Sie ist keine gewöhnliche Datei.</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>Sie gehört einem anderen Benutzer.</source>
        <translation>It belongs to another user.</translation>
    </message>
    <message>
        <source>Sie ist größer als 1 MiB.</source>
        <translation>It is larger than 1 MiB.</translation>
    </message>
    <message>
        <source>Sie liegt nicht im Importordner des Plug-ins.</source>
        <translation>It is not in the plug-in’s import folder.</translation>
    </message>
    <message>
        <source>Sie kann nicht gelesen werden.</source>
        <translation>It cannot be read.</translation>
    </message>
    <message>
        <source>Übergabedatei abgelehnt</source>
        <translation>Hand-over file refused</translation>
    </message>
    <message>
        <source>Die Übergabedatei „%1“ wurde nicht geladen.</source>
        <translation>The hand-over file “%1” was not loaded.</translation>
    </message>
    <message>
        <source>Bilder nicht geladen</source>
        <translation>Images not loaded</translation>
    </message>
    <message>
        <source>Diese Bilder der Übergabedatei liegen nicht in ihrem Importordner und werden nicht geladen:</source>
        <translation>These images of the hand-over file are not inside its import folder and are not loaded:</translation>
    </message>
    <message>
        <source>Rückgabeziel abgelehnt</source>
        <translation>Return target refused</translation>
    </message>
    <message>
        <source>Das Ergebnis kann nicht nach „%1“ zurückgeschrieben werden: Rückgaben gehen nur als Bilddatei in den Importordner des Plug-ins. Das Ergebnis wird stattdessen an ein externes Programm gesendet.</source>
        <translation>The result cannot be written back to “%1”: results are returned only as an image file in the plug-in’s import folder. The result is sent to an external program instead.</translation>
    </message>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selective Painting</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer schwebenden Dockgruppe außerhalb jeder Bildschirmgröße</source>
        <translation>layout state with a floating dock group beyond any screen size</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Dockbereichen (höchstens 4)</source>
        <translation>layout state with %1 dock areas (at most 4)</translation>
    </message>
    <message>
        <source>Layoutzustand mit dem Dockbereich %1 (erlaubt 0 bis 3)</source>
        <translation>layout state with dock area %1 (0 to 3 allowed)</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer ungültigen Ecke (%1)</source>
        <translation>layout state with an invalid corner (%1)</translation>
    </message>
    <message>
        <source>Layoutzustand mit einem Bereich von %1 x %2 Pixeln</source>
        <translation>layout state with an area of %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Layoutzustand mit einem Dock bei %1 mit der Größe %2</source>
        <translation>layout state with a dock at %1 of size %2</translation>
    </message>
    <message>
        <source>Layoutzustand mit mehr als %1 verschachtelten Ebenen</source>
        <translation>layout state with more than %1 nested levels</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Einträgen in einem Dockbereich (höchstens %2)</source>
        <translation>layout state with %1 entries in one dock area (at most %2)</translation>
    </message>
    <message>
        <source>Layoutzustand nennt ein unbekanntes oder doppeltes Dock</source>
        <translation>layout state names an unknown or repeated dock</translation>
    </message>
    <message>
        <source>Layoutzustand mit einem schwebenden Dock bei %1, %2 der Größe %3 x %4</source>
        <translation>layout state with a floating dock at %1, %2 of size %3 x %4</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Werkzeugleistenzeilen (höchstens %2)</source>
        <translation>layout state with %1 toolbar rows (at most %2)</translation>
    </message>
    <message>
        <source>Layoutzustand mit dem Werkzeugleistenbereich %1 (erlaubt 0 bis 3)</source>
        <translation>layout state with toolbar area %1 (0 to 3 allowed)</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Werkzeugleisten in einer Zeile (höchstens %2)</source>
        <translation>layout state with %1 toolbars in one row (at most %2)</translation>
    </message>
    <message>
        <source>Layoutzustand nennt eine unbekannte oder doppelte Werkzeugleiste</source>
        <translation>layout state names an unknown or repeated toolbar</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer Werkzeugleiste bei %1 mit der Größe %2</source>
        <translation>layout state with a toolbar at %1 of size %2</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer schwebenden Werkzeugleiste von %1 x %2 Pixeln</source>
        <translation>layout state with a floating toolbar of %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation>Post-Processing</translation>
    </message>
    <message>
        <source>Das Projekt kann zurzeit nicht gelesen werden.</source>
        <translation>The project cannot be read at the moment.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt wurde nicht gesetzt.</source>
        <translation>The undo point was not set.</translation>
    </message>
    <message>
        <source>Die gemalten Masken (%1 x %2) passen nicht zum Bild (%3 x %4) und werden nicht angewendet.</source>
        <translation>The painted masks (%1 x %2) do not fit the picture (%3 x %4) and are not applied.</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDR Preset custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropy sharp</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropy normal</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropy soft</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropy very soft</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Luminance distance sharp</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Luminance distance normal</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Luminance distance soft</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Luminance distance very soft</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Colour mix sharp</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Colour mix soft</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Colour mix very soft</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Luminance entropy sharp</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Luminance entropy soft</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Luminance entropy very soft</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminance RGB sharp</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminance RGB soft</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminance RGB very soft</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Linear luminance sharp</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Linear luminance soft</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Linear luminance very soft</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Log luminance sharp</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Log luminance soft</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Log luminance very soft</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Quadratic luminance sharp</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Quadratic luminance soft</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Quadratic luminance very soft</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Saturation sharp</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Saturation soft</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Saturation very soft</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Absolute distance sharp</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Absolute distance normal</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Absolute distance soft</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Absolute distance very soft</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Detail sharp</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Detail soft</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Detail very soft</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>RGB detail sharp</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>RGB detail soft</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>RGB detail very soft</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>RGB absolute distance sharp</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>RGB absolute distance normal</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>RGB absolute distance soft</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>RGB absolute distance very soft</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Maximum entropy sharp</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Maximum entropy normal</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Maximum entropy soft</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Maximum entropy very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus stack MSE sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus stack MSE soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus stack MSE very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus stack MCE sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus stack MCE soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus stack MCE very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus stack PMSE sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus stack PMSE soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus stack PMSE very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus stack PMCE sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus stack PMCE soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus stack PMCE very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus stack RGB sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus stack RGB soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus stack RGB very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus stack variance sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus stack variance soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus stack variance very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus stack linear sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus stack linear soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus stack linear very soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus stack luminance sharp</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus stack luminance soft</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus stack luminance very soft</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian scharf</source>
        <translation>Remove details (median) sharp</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian normal</source>
        <translation>Remove details (median) normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian weich</source>
        <translation>Remove details (median) soft</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Reveal details (luminance) sharp</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Reveal details (luminance) normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Reveal details (luminance) soft</translation>
    </message>
    <message>
        <source>individuell</source>
        <translation>custom</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>sehr weich</source>
        <translation>very soft</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>HDR-Dynamik Optimierung</source>
        <translation>HDR dynamics optimisation</translation>
    </message>
    <message>
        <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation>It is recommended to run the HDR dynamics optimisation in preview mode. Switch to preview mode for the time being?</translation>
    </message>
    <message>
        <source>HDR Methode</source>
        <translation>HDR Method</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Groupbox</source>
        <translation>How the exposures are fused: discrete or integral fusion, with the scene metric of the integral fusion</translation>
    </message>
    <message>
        <source>tooltip 32-Bit HDR</source>
        <translation>32-bit HDR: discrete fusion</translation>
    </message>
    <message>
        <source>tooltip 64-Bit ultra HDR</source>
        <translation>64-bit ultra HDR: integral fusion</translation>
    </message>
    <message>
        <source>Szenario</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>Metrik: Tageslicht</source>
        <translation>Metric: daylight</translation>
    </message>
    <message>
        <source>Metrik: Landschaft</source>
        <translation>Metric: landscape</translation>
    </message>
    <message>
        <source>Metrik: blaue Stunde</source>
        <translation>Metric: blue hour</translation>
    </message>
    <message>
        <source>Metrik: Architektur</source>
        <translation>Metric: architecture</translation>
    </message>
    <message>
        <source>Metrik: Innenraum</source>
        <translation>Metric: interior</translation>
    </message>
    <message>
        <source>Metrik: Nachtaufnahme</source>
        <translation>Metric: night shot</translation>
    </message>
    <message>
        <source>Metrik: Innen &amp; Außen</source>
        <translation>Metric: indoor &amp; outdoor</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Metric Combobox</source>
        <translation>The kind of scene the integral fusion is tuned for</translation>
    </message>
    <message>
        <source>Diskrete Fusion (standard)</source>
        <translation>Discrete fusion (standard)</translation>
    </message>
    <message>
        <source>Integrale Fusion (Ultra HDR)</source>
        <translation>Integral fusion (ultra HDR)</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Combobox</source>
        <translation>Choose the fusion mode</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>HDR Presets</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Ready-made combinations of merge method and smoothing</translation>
    </message>
    <message>
        <source>tooltip HDRSmoothing Groupbox</source>
        <translation>How strongly the weight maps are smoothed</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Removes ghosts of objects that moved between the exposures</translation>
    </message>
    <message>
        <source>Automatisch optimieren</source>
        <translation>Optimise automatically</translation>
    </message>
    <message>
        <source>Tooltip DeGhost Optmize Button</source>
        <translation>Search the de-ghosting settings that suit this bracket best</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Use local MTB</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Detect moving objects with local median threshold bitmaps</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Kind of moving objects for the local detection</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landscape/sky</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Streets/buildings</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>People/animals</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sports cars/fire</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>How strongly ghosts are removed</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>How sharply the de-ghosted areas are bounded</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Treat the bracket as a panorama (wraps at the left and right edges)</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Depth map</translation>
    </message>
    <message>
        <source>Tiefenkarte invertieren</source>
        <translation>Invert depth map</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte invertieren checkbox</source>
        <translation>Swap near and far in the depth map</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Depth map smoothing</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Smooth Slider</source>
        <translation>How strongly the depth map is smoothed</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save Depth Map</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte speichern button</source>
        <translation>Save the depth map as a greyscale image</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>HDR Dynamics</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>HDR Dynamik Slider Tooltip</source>
        <translation>How strongly the dynamic range is compressed</translation>
    </message>
    <message>
        <source>Hochkontrast</source>
        <translation>High contrast</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Hochkontrast Button</source>
        <translation>Set the dynamics curve for high contrast</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation>Optimal</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Optimal Button</source>
        <translation>Set the dynamics curve to the optimal value for this bracket</translation>
    </message>
    <message>
        <source>Komprimiert</source>
        <translation>Compressed</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Komprimiert Button</source>
        <translation>Set the dynamics curve for strong compression</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik Label Tooltip</source>
        <translation>The HDR dynamics curve</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik anzeige</source>
        <translation>Contrast of the merged image</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Finish and hand the result over to Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Finish and hand the result over to Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Finish and hand the result over to Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Cancel the export</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget lumivex</source>
        <translation>Choose how the exposures are merged: the merge method and its sliders, presets, fusion mode, de-ghosting, depth map and the HDR dynamics curve.</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur aktivieren?</source>
        <translation>Turn on automatic de-ghosting?</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur deaktivieren?</source>
        <translation>Turn off automatic de-ghosting?</translation>
    </message>
    <message>
        <source>Automatische Geisterbild-Optimierung</source>
        <translation>Automatic de-ghosting optimisation</translation>
    </message>
    <message>
        <source>Es wird empfohlen die Optimierung der Geisterbildkorektur im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation>It is recommended to run the de-ghosting optimisation in preview mode. Switch to preview mode for the time being?</translation>
    </message>
    <message>
        <source>%1 Glättung</source>
        <translation>%1 smoothing</translation>
    </message>
    <message>
        <source>32-Bit HDR</source>
        <translation>32-bit HDR</translation>
    </message>
    <message>
        <source>64-Bit ultra HDR</source>
        <translation>64-bit ultra HDR</translation>
    </message>
    <message>
        <source>Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht. Die automatische Geisterbildkorrektur nimmt jeden Bildbereich, der von der Master-Belichtung abweicht, aus der Master-Belichtung. Bei einer unbewegten Belichtungsreihe vom Stativ kann das Ergebnis dadurch weitgehend der Master-Belichtung allein entsprechen. Geisterbildkorrektur jetzt aktivieren?</source>
        <translation>The current weights, hand-painted ones included, will be deleted. Automatic ghost removal takes every area that differs from the master exposure from the master exposure alone. On a still bracket shot from a tripod the result may therefore come close to the master exposure alone. Turn on ghost removal now?</translation>
    </message>
    <message>
        <source>Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht und die Belichtungsreihe wird ohne Geisterbildkorrektur neu berechnet. Geisterbildkorrektur jetzt deaktivieren?</source>
        <translation>The current weights, hand-painted ones included, will be deleted and the bracket merged again without ghost removal. Turn off ghost removal now?</translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation>Post-Processing</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Button</source>
        <translation>On to post-processing: the presets show your picture in every look, and Expert Mode fine-tunes it.</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Dia-Scan</source>
        <translation>Slide scan</translation>
    </message>
    <message>
        <source>Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Denoising</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropy</translation>
    </message>
    <message>
        <source>Farbmix</source>
        <translation>Colour mix</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Halo-Anpassung</source>
        <translation>Halo adjustment</translation>
    </message>
    <message>
        <source>Luminanz-Schärfe</source>
        <translation>Luminance sharpness</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Night-day</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>absolute Distanz</source>
        <translation>Absolute distance</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>logarithmische Luminanz</source>
        <translation>Logarithmic luminance</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>How strongly noise is reduced in the merged image</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>How strongly the weight maps are smoothed</translation>
    </message>
    <message>
        <source>tooltip Halo Anpassung</source>
        <translation>Reduces halos along strong edges</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Balance between night and day weighting</translation>
    </message>
    <message>
        <source>tooltip Radius</source>
        <translation>Radius of the neighbourhood the method looks at</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRabsdist</source>
        <translation>Weights by how far a pixel&apos;s brightness lies from the preferred brightness. Simple and fast, with a natural result.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRentropy</source>
        <translation>Weights each exposure by the brightness of its pixels, favouring well-exposed tones away from black and white. A balanced method for most scenes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgbabsdist</source>
        <translation>Like absolute distance, but measured on the brightest colour channel instead of the brightness, so that no colour burns out. Meant for scanned slides and negatives.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgrbgb</source>
        <translation>Favours pixels with strong differences between their colour channels, weighted by their brightness. Gives rich colours, for sunsets and colourful subjects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRaverage</source>
        <translation>Every exposure counts the same: the result is their plain average. Calm and low in noise, good for series with little contrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRdetail</source>
        <translation>Takes from each exposure the places with the most detail in brightness and colour. Gives a particularly sharp, detailed picture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRloglinear</source>
        <translation>Judges each pixel by the logarithmic brightness differences to its surroundings. Keeps transitions smooth and suits scenes with a very wide contrast range.</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Einstellungen</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation>Automations</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Reset the settings to their defaults</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Confirm the settings and close the window</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Discard the changes and close the window</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Apply the settings without closing the window</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation>This change takes effect after the program is restarted.</translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation>Turning off the safety questions is dangerous.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>Automations: what the program does by itself, such as resetting the HDR methods, safety questions and undo points.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung lumivex</source>
        <translation>Calculation: quality, sampling rate, HDR and tone-mapping options and the luminance conversion.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>File formats: quality and compression of the saved JPEG, TIFF and PNG files.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm lumivex</source>
        <translation>Program: default folders, language, HDR gamma, projects, undo and preview size.</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>Show or hide the tooltips of all windows.</translation>
    </message>
    <message>
        <source>HDROptionsWindow GammaConversion</source>
        <translation>Gamma applied when floating-point images are loaded and saved.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>Compression of the project files.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>Size of the preview the program calculates with.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Higher quality settings need considerably more calculation time.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Calculation quality</translation>
    </message>
    <message>
        <source>minimal</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>maximal</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation>Superquadric</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Preview of the calculation quality</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Sampling rate</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>ultra</source>
        <translation>ultra</translation>
    </message>
    <message>
        <source>extrem</source>
        <translation>extreme</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultimate</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Number of samples per pixel: higher is smoother and slower</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>HDR Options</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Smoothing mode</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation>Trilinear</translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation>Quadrilinear</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>How the weight maps are interpolated when smoothed</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation>Exposure curve</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Preview of the exposure curve</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Tone-mapping options</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Number of refinement passes of the tone mapping</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Luminance conversion</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>SDTV</source>
        <translation>SDTV</translation>
    </message>
    <message>
        <source>HDTV</source>
        <translation>HDTV</translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Weights of red, green and blue in the luminance</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Preview of the luminance weighting</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Caution: sampling density level 5</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Caution: sampling density level 6</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation>small file</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>JPEG quality: higher gives larger files with fewer artefacts</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>Optimised JPEG</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Optimise the Huffman tables (slightly smaller files)</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Save progressive JPEG</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Progressive JPEG files build up gradually when loaded</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation>uncompressed</translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Compression of saved TIFF files</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>fast compression</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normal compression</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximum compression</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Compression of saved PNG files</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>Save PNG files interlaced</translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation>Primary display</translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation>First image shown:</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>HDR image</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tone mapping/post-processing</translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Which image is shown first after the merge</translation>
    </message>
    <message>
        <source>HDR-Algorithmen</source>
        <translation>HDR Methods</translation>
    </message>
    <message>
        <source>HDR-Algorithmen zurücksetzen</source>
        <translation>Reset HDR methods</translation>
    </message>
    <message>
        <source>Tooltip HDRAlgorithmReset CheckBox</source>
        <translation>Reset the merge methods to their defaults whenever the windows are reset</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation>Safety questions</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Always show safety questions</translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Ask before steps that discard work</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation>Automatic undo points</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>Automatic undo point before RAW development</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Set an undo point before the RAW development window opens</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>Automatic undo point before the HDR painter</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Set an undo point before the HDR painter opens</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>Automatic undo point before sensor defect correction</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Set an undo point before the sensor defect correction</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>Automatic undo point before selective painting</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Set an undo point before selective painting</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Image preparation</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Show image preparation on import</translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Show the RAW development window when images are imported</translation>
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
        <translation>Projects</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Default folder for projects</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Brackets</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Default folder for brackets</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Single images</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Default folder for single images</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Result images</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Default folder for saved result images</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Default folders</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Gamma options</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>HDR gamma value</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma applied to floating-point images</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Used only with floating-point image formats.</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>HDR gamma in the image display</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Also apply the HDR gamma to the preview</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Display language</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Requires restarting the program.</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>GPU acceleration</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>Use OpenCL</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>Turn OpenCL on or off</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL not available</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Tooltips</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Enable tooltips</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Turn tooltips on or off</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Compression level of saved projects: higher gives smaller files and takes longer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Undo storage</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Save undo levels in projects</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>Maximum undo levels</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>unlimited</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>How many undo points are kept</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>Minimum free disk space</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>No undo point is written when less disk space than this is free</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Preview size</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Preview size</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>1:1 pixels</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Calculate the preview pixel for pixel (exact, slower)</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Calculate a reduced preview (faster)</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>megapixels</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Size of the reduced preview in megapixels</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>External programs</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Export format:</translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif)</source>
        <translation>TIFF 32-bit (*.tif)</translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation>OpenEXR (*.exr)</translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation>Radiance RGBE (*.hdr)</translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>File format in which images are handed to external programs</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Save export files in the original folder</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Write exported files next to the original images</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>File prefix:</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Enter prefix</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>File suffix:</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Enter suffix</translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Image editor</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Image editor CS6</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Image editor LR4</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Image editor ELE11</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Program the result image is opened with</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <source>Programme (*)</source>
        <translation>Programs (*)</translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Calculation quality of the filters: higher is finer and slower</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Shape of the filter kernels: small is round, large is square</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Brightness of the exposure curve used by the HDR optimisation</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Share of red in the luminance</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Share of green in the luminance</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Share of blue in the luminance</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>The colour preview converted to luminance</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten nicht gespeichert</source>
        <translation>Projects do not keep undo points: an opened project starts with an empty timeline.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Reset the view direction and zoom</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Invert the vertical mouse direction</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Invert the horizontal mouse direction</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Pan the view automatically</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Close the panorama viewer</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>eSplGradation custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Overexposed</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Underexposed</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Compress strongly</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Over-expand</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Bright light</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Deep shadows</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Artwork</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Highlights and shadows</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Evenly rising</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Falling towards the highlights</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Protect highlights</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Protect shadows</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Protect highlights and shadows</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Midtones emphasised</translation>
    </message>
    <message>
        <source>Pipette</source>
        <translation>Pick a colour from the preview</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Click a position in the preview</translation>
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
        <translation>Lighten</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Double strength</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euclidean</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Cross-fade</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Inverse add</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Soft light</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hard light</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Linear light</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Vivid light</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Pin light</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Colour dodge</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Colour burn</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear dodge</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear burn</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflect</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Expand colour</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Compress colour</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Hard mix</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratic division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Divide</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Browse the blend modes with previews</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Opacity of the filter&apos;s result</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Edit the areas the filter acts on</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Copy the areas</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Paste the areas</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Delete the areas</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Choose a texture</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>no parameters available</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Shows only the settings needed to finish the picture</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Shows the preset&apos;s effect stack with every parameter</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR algorithms</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone mapping</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Post-processing filters</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>enable all</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Edge filters</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Geometry filters</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Exposure filters</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Colour filters</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Smoothing filters</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>Artistic filters</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>disable all</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Film type</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Light effect</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dusk</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Detail protection</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Structure assistant</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimisation assistant</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Scratches/sensor dust</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation>Web animations</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>Chosen filters</translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>The chosen preset&apos;s effects, applied from top to bottom</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360° panorama mode</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Treats the left and right edges as joined (360° panorama)</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Show or hide the radius in the preview</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget lumivex</source>
        <translation>&lt;b&gt;Post-processing&lt;/b&gt;: tone mapping and filters of the chosen preset. </translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget PanoramaMode</source>
        <translation>In panorama mode the left and right edges of the picture are joined.</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expert mode</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Paste geometries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Paste all geometries from the clipboard?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Delete all geometries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Remove all geometries of this effect?</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Back to no film type</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Show every film type as a variant and pick one</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>The look of a photographic film for the result</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Apply the film type before the post-processing filters</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Apply the film type after the post-processing filters</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Strength of the film type</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Amount of film grain</translation>
    </message>
    <message>
        <source>tooltip HDR Algorithmen</source>
        <translation>Fusion mode, scenario and merge method of the HDR image; every change merges the bracket again</translation>
    </message>
    <message>
        <source>Tooltip HDR64 Fusion Metric Browser Button</source>
        <translation>Show every scenario as a variant and pick one</translation>
    </message>
    <message>
        <source>Algorithmus</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Tooltip HDR-Algorithmen Browser Button</source>
        <translation>Show every HDR method as a variant and pick one</translation>
    </message>
    <message>
        <source>Tooltip Algorithm ComboBox</source>
        <translation>The method that merges the bracket</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Finish and send the result back to Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Finish and send the result back to Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Finish and send the result back to Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Cancel: close the editor without sending anything back</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>No colour filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>White filter (no colour filter)</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Red filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orange filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Yellow filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Green filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyan filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blue filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violet filter</translation>
    </message>
    <message>
        <source>-180°</source>
        <translation>-180°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Hue of the colour filter used for the black-and-white conversion</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Strength of the colour filter</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Light character of the tone mapping</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tone mapping for daylight</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tone mapping for dusk</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tone mapping for night shots</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Protects fine details at the edges of the tone mapping</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>No scene type</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Scene type: meadow and landscape</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organic</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>blue sky</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>clouds/fog</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>other</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Scene type: old town</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>sky</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>wood/stone</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>concrete/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Scene type: beach</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>sand</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>water/sky</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>clouds/spray</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Scene type: flowers</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>blossoms</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Scene type: forest</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>green leaves</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>autumn leaves</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>sky/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Scene type: desert</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>sand/stone</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Scene type: snowy mountains</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>snow/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Classes by sharpness</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>high sharpness</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>medium sharpness</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>low sharpness</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Classes by brightness</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>highlights</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>midtones</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>shadows</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Classes by colour strength</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>strong colour</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>normal colour</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>weak colour</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Scene types: each image class gets its own structure strength</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Show the detected image classes</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Set all class values to 0%</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Set all class values to 100%</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Structure strength of this image class</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Smoothing of the class borders</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Colour toning</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Tones the picture in a colour and its complement</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>No colour toning</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Colour toning 1</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Colour toning 2</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Colour toning 3</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Colour toning 4</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Colour toning 5</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Colour toning 6</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Colour toning 7</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Colour toning 8</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Opacity of the toning</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Saturation of the toning colours</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Hue of the toning colour</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Saves an animation of the result for the web</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Title of the web animation</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Author of the web animation</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>JPEG quality of the animation frames</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation>Save web animation</translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Saves the web animation</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>Optimal noise reduction</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Reduce the noise automatically to the optimum</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>weaker</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stronger</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Noise reduction weaker or stronger than the optimum</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>Optimal tonal value</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Optimise the distribution of brightness (gamma) automatically</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>light</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Tonal value darker or lighter than the optimum</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>Optimal clarity</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Set the contrast automatically to the optimum</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Clarity weaker or stronger than the optimum</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>Optimal vibrance</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Optimise the colour dynamics automatically</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Colour dynamics lower or higher than the optimum</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>Optimal sharpness</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Sharpen the picture automatically to the optimum</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Sharpness lower or higher than the optimum</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Optimisation type: natural</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Optimisation type: brilliant</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Optimisation type: fine</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Optimisation type: soft</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Optimisation type: intense</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Optimisation type: muted colours</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Optimisation type: high key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Optimisation type: low key</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Optimise noise, tonal value, clarity, colour dynamics and sharpness automatically</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Browse the optimisation types with previews</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Kind of optimisation</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Delete every deviation from the optimum</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Enable all</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Switch every optimisation on</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Disable all</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Switch every optimisation off</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>How strongly the optimisation acts</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Delete all trends?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Should all trends be deleted?</translation>
    </message>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation>Switch optimisations on?</translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation>For a good comparison of the optimisation assistant&apos;s presets, the tonal value and clarity optimisations should be on. Do you want to switch these optimisations on?</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Remove scratches and sensor spots with correction stencils.</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Open correction window</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Open the correction window on the current result.</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Switch the corrections on or off.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combine Presets</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Preset A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Preset B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>The first preset of the combination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>The second preset of the combination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>The result: A&apos;s effects followed by B&apos;s</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Combine</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Combine now</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Cancel combining</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>The effects of preset B run after those of preset A.</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Enter a name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Zusammen hätten die beiden Voreinstellungen %1 Operatoren; eine Voreinstellung hat höchstens %2. Bitte eine kürzere Kombination wählen.</source>
        <translation>Together the two presets would have %1 operators; a preset holds at most %2. Please choose a shorter combination.</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Duplizieren</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Nach oben schieben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten schieben</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Reset preset</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Do you really want to reset the preset &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Enter a new name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Copy preset</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Enter a name:</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Do you really want to delete the preset &quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Critical error</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>No post-processing presets found! Please reinstall...</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Monochrom</source>
        <translation>Monochrome</translation>
    </message>
    <message>
        <source>Künstlerisch</source>
        <translation>Artistic</translation>
    </message>
    <message>
        <source>Farbtreue</source>
        <translation>True colour</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Export preset</translation>
    </message>
    <message>
        <source>HTML-Galerie erstellen</source>
        <translation>Create HTML gallery</translation>
    </message>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combine presets</translation>
    </message>
    <message>
        <source>Varianten durchsuchen</source>
        <translation>Browse variants</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget lumivex</source>
        <translation>&lt;b&gt;Presets&lt;/b&gt;: click a picture to apply its preset to the HDR image.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Click to apply this preset to the picture</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>My preset</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Imported presets:</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Presets already present:</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Incompatible presets:</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Damaged presets:</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Presets belonging to add-ons:</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation>Preview mode?</translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation>Create the gallery at preview size?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choose a folder to save to</translation>
    </message>
    <message>
        <source>HDR Ergebnis</source>
        <translation>HDR result</translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation>Cancel the calculation?</translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation>Do you really want to cancel creating the gallery?</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Gallery</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>created with</source>
        <translation>created with</translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation>Empty selection</translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation>No presets are selected at the moment</translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation>Many pictures to calculate</translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation>A great many presets are active for the browser. Do you really want to calculate them all?</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>An error has occurred: view the log or continue</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>RAW-Entwicklung lumivex</source>
        <translation>RAW Development</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Image type</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>The kind of subject: sets scaling, white balance, noise reduction and exposure for it</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Night shot</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Old vaults</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Interior shots</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Plants</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Macro shot</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>How the RAW image is scaled on loading</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Scale in percent</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>First-order B-spline</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>bilinear</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>cubic B-spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>cubic</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>sinc filter</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Interpolation method of the scaling</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Colour space</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Colour space the RAW image is developed into</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>RAW colour space</translation>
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
        <translation>White balance</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>White balance of the RAW development</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Light source the colours are balanced for</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Candlelight</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>Light bulb 60 W</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>Light bulb 100 W</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>Light bulb 200 W</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Halogen lamp</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Fluorescent lamp</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Morning/evening sun</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Mid-morning/afternoon sun</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Midday sun</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>Overcast sky</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Fog</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Blue sky (shade)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>Northern skylight</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Colour temperature in kelvin</translation>
    </message>
    <message>
        <source>Exif Orientierung in RAW-Dateien</source>
        <translation>EXIF orientation in RAW files</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Groupbox</source>
        <translation>Use the camera&apos;s orientation tag of RAW files</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>Automatic rotation</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Turn RAW images upright as the camera recorded them</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Noise reduction</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Noise reduction of the RAW development</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Normal noise reduction (fast)</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Thorough noise reduction</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>The most thorough noise reduction (slow)</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>How much detail the noise reduction keeps</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>Denoise dark images more strongly</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Reduce noise more strongly in the darker exposures</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Correct hot pixels</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Remove stuck bright pixels of the sensor</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Exposure optimisation</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimise the exposure values of the bracket</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Optimise exposure</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Adjust the exposure values of the bracket automatically</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>Optimise the colours of dark areas</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Correct colour casts in dark areas</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Extract details in the highlights</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Recover details in bright areas</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>Use original sensor data (RAW)</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Merge from the camera&apos;s unprocessed sensor data</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Align the exposures of a hand-held bracket</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Fast alignment with lower precision</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Normal alignment</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Precise alignment</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>The most precise alignment (slow)</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>Crop aligned images automatically</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Cut away the edges that alignment leaves empty</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation:</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation that reduces alignment artefacts</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>No interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Quadratic</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>S-curve</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>S-curve quadratic</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>S-curve cubic</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Correct shift</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Correct a shift between the exposures</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Correct camera rotation</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Correct a rotation of the camera between the exposures</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Correct camera zoom</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Correct movement/shear/rotation</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Correct local movement, shear and rotation between the exposures</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Correct micro-details</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Align the finest details of the exposures</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>How precisely the exposures are aligned</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Search radius</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>How far the alignment searches for a match</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>Use genetic algorithm</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Search the alignment with a genetic algorithm (slower, more robust)</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Removes ghosts of objects that moved between the exposures</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Use local MTB</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Detect moving objects with local median threshold bitmaps</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Kind of moving objects for the local detection</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landscape/sky</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Streets/buildings</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>People/animals</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sports cars/fire</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>How strongly ghosts are removed</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>How sharply the de-ghosted areas are bounded</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Treat the bracket as a panorama (wraps at the left and right edges)</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Reset the RAW development settings to their defaults</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Always show window</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Show this window every time a bracket is loaded</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Confirm the settings and develop the images</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumivex Topic</source>
        <translation>Image preparation</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumivex</source>
        <translation>Settings for loading the bracket: image type, scaling, colour space, white balance, noise reduction, exposure optimisation and alignment.</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>Turns RAW images upright using the orientation the camera stored.</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>Supported cameras</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>Show only this maker&apos;s cameras</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation>all makers</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>open in browser</translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Open the list of supported cameras in the web browser</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Close the supported cameras window</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Supported RAW cameras</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation>Search filter</translation>
    </message>
</context>
<context>
    <name>HDRShortcutWindow</name>
    <message>
        <source>[Menu]newprojectact</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>[Menu]openProjectAct</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAct</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAsAct</source>
        <translation>Save Project As</translation>
    </message>
    <message>
        <source>[Menu]loadImageAct</source>
        <translation>Load Single Image</translation>
    </message>
    <message>
        <source>[Menu]loadExposureLatitudeAct</source>
        <translation>Load Bracket</translation>
    </message>
    <message>
        <source>[Menu]saveResultImageAct</source>
        <translation>Save Result Image</translation>
    </message>
    <message>
        <source>[Menu]sendResultImageToAct</source>
        <translation>Send Result Image To</translation>
    </message>
    <message>
        <source>[Menu]exportExposureSeriesAct</source>
        <translation>Export Bracket</translation>
    </message>
    <message>
        <source>[Menu]exitAct</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>[Menu]rawModuleAct</source>
        <translation>RAW Adjustment</translation>
    </message>
    <message>
        <source>[Menu]editExposureLatitudeAct</source>
        <translation>Edit Bracket</translation>
    </message>
    <message>
        <source>[Menu]rawDevelopmentAct</source>
        <translation>RAW Development</translation>
    </message>
    <message>
        <source>[Menu]restoreDefaultWindowStateAct</source>
        <translation>Reset Window Layout</translation>
    </message>
    <message>
        <source>[Menu]propertiesAct</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>[Menu]homepageAct</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>[Menu]helpAct</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>[Menu]aboutAct</source>
        <translation>About Lumivex Halvero</translation>
    </message>
    <message>
        <source>[Menu]showExifAct</source>
        <translation>Show EXIF Information</translation>
    </message>
    <message>
        <source>[Menu]showHistogramMenuAct</source>
        <translation>Show Histogram</translation>
    </message>
    <message>
        <source>[Menu]showFullscreenAct</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>[Menu]frameColorAct</source>
        <translation>Frame Colour</translation>
    </message>
    <message>
        <source>[Other]zoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>[Other]zoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>[Other]zoomActualSize</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>[RawModule]zoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>[RawModule]zoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Category [Menu]</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Category [Other]</source>
        <translation>Image view</translation>
    </message>
    <message>
        <source>Category [RawModule]</source>
        <translation>RAW adjustment</translation>
    </message>
    <message>
        <source>Shortcut Window Title</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>open in browser</translation>
    </message>
    <message>
        <source>Tooltip im Browser öffnen</source>
        <translation>Open the list of keyboard shortcuts in the web browser</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Shortcut Window verlassen</source>
        <translation>Close the keyboard shortcuts window</translation>
    </message>
    <message>
        <source>Shortcut Title</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>KEY_PgU</source>
        <translation>Page Up</translation>
    </message>
    <message>
        <source>KEY_PgD</source>
        <translation>Page Down</translation>
    </message>
    <message>
        <source>KEY_Up</source>
        <translation>Up Arrow</translation>
    </message>
    <message>
        <source>KEY_Down</source>
        <translation>Down Arrow</translation>
    </message>
    <message>
        <source>KEY_Left</source>
        <translation>Left Arrow</translation>
    </message>
    <message>
        <source>KEY_Right</source>
        <translation>Right Arrow</translation>
    </message>
    <message>
        <source>KEY_Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>KEY_Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>KEY_Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>KEY_Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>KEY_Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>KEY_Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>KEY_Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>KEY_End</source>
        <translation>End</translation>
    </message>
</context>
<context>
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>HDRStartup</name>
    <message>
        <source>%1 kann nicht geschrieben werden: %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1 war %2; beiseitegelegt als %3 und neu geschrieben</source>
        <translation>%1 was %2; set aside as %3 and written anew</translation>
    </message>
    <message>
        <source>%1 ist beschädigt und konnte nicht gesichert werden</source>
        <translation>%1 is damaged and could not be backed up</translation>
    </message>
    <message>
        <source>%1 war beschädigt; als %2 aufbewahrt und neu geschrieben</source>
        <translation>%1 was damaged; kept as %2 and written anew</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden</source>
        <translation>%1 cannot be written</translation>
    </message>
    <message>
        <source>%1 war %2; beiseitegelegt als %3; eine neue Datei kann nicht geschrieben werden</source>
        <translation>%1 was %2; set aside as %3; a new file cannot be written</translation>
    </message>
    <message>
        <source>%1 war beschädigt; als %2 aufbewahrt; eine neue Datei kann nicht geschrieben werden</source>
        <translation>%1 was damaged; kept as %2; a new file cannot be written</translation>
    </message>
</context>
<context>
    <name>HDRStatisticWindow</name>
    <message>
        <source>Statistic Window Title</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Closes the statistics window.</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Interface Stil anpassen</source>
        <translation>Customise the interface style</translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation>Customise the style</translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation>bright design</translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation>round design</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Click or drag to choose the base colour of the interface</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>The chosen base colour</translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Offer bright instead of dark colours</translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Draw the controls with rounded corners</translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Apply the chosen colour and shape</translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Close the window without changing anything</translation>
    </message>
</context>
<context>
    <name>HDRThemeChooser</name>
    <message>
        <source>StyleSheet %1</source>
        <translation>Style %1</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Custom Style</translation>
    </message>
    <message>
        <source>Fontsize %1</source>
        <translation>Font Size %1</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Styles...</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Font Size...</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Load this undo point</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Delete this undo point</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>available</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Delete an undo point</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Do you really want to delete this undo point?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message numerus="yes">
        <source>%n Undo-Eintrag(e)</source>
        <translation>
            <numerusform>%n undo entry</numerusform>
            <numerusform>%n undo entries</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>add</translation>
    </message>
</context>
<context>
    <name>HDRWelcomeWindow</name>
    <message>
        <source>Willkommen</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Always show this window</translation>
    </message>
    <message>
        <source>tooltip Checkbox immer anzeigen</source>
        <translation>Show the welcome page at every start</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Welcome verlassen</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>HDRWindowLayout</name>
    <message>
        <source>Fenstergeometrie nicht lesbar</source>
        <translation>window geometry unreadable</translation>
    </message>
    <message>
        <source>Fenstergröße %1 x %2 unter %3 x %4</source>
        <translation>window size %1 x %2 below %3 x %4</translation>
    </message>
    <message>
        <source>Fenster %1 x %2 bei %3, %4 außerhalb der Bildschirme (%5 x %6)</source>
        <translation>window %1 x %2 at %3, %4 outside the screens (%5 x %6)</translation>
    </message>
    <message>
        <source>der letzte Start endete beim Wiederherstellen des Layouts</source>
        <translation>the last start ended while restoring the layout</translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation>file unreadable</translation>
    </message>
    <message>
        <source>Das gespeicherte Fensterlayout wurde verworfen (%1); das Standardlayout wird verwendet, die Datei liegt als %2 bei.</source>
        <translation>The saved window layout was discarded (%1); the default layout is used and the file is kept as %2.</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>There is not enough memory available.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>The image file could not be reloaded</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>The reloaded image file does not have the matching resolution</translation>
    </message>
    <message>
        <source>Die EXIF-Daten sind beschädigt und werden übergangen</source>
        <translation>The EXIF data is damaged and is skipped</translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>There is not enough memory available.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Critical error</translation>
    </message>
</context>
<context>
    <name>ImageGuard</name>
    <message>
        <source>Die Bildgröße im Dateikopf ist ungültig</source>
        <translation>The image size in the file header is invalid</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel)</source>
        <translation>The image is too large (%1 x %2 pixels)</translation>
    </message>
    <message>
        <source>Die Datei ist unvollständig</source>
        <translation>The file is incomplete</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: sie kann die angegebene Bildgröße nicht enthalten</source>
        <translation>The file is damaged: it cannot hold the stated image size</translation>
    </message>
    <message>
        <source>Für dieses Bild steht nicht genug Arbeitsspeicher zur Verfügung</source>
        <translation>There is not enough memory for this image</translation>
    </message>
    <message>
        <source>Der Dateikopf ist beschädigt</source>
        <translation>The file header is damaged</translation>
    </message>
    <message>
        <source>Die Kachelgröße im Dateikopf ist ungültig</source>
        <translation>The tile size in the file header is invalid</translation>
    </message>
    <message>
        <source>Die Farbtiefe %1 wird nicht unterstützt</source>
        <translation>The colour depth %1 is not supported</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: eine Bildzeile ist länger als erlaubt</source>
        <translation>The file is damaged: an image row is longer than allowed</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>Die Datei ist kein Bild</source>
        <translation>The file is not an image</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder kann nicht gelesen werden</source>
        <translation>The file is damaged or cannot be read</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder unvollständig</source>
        <translation>The file is damaged or incomplete</translation>
    </message>
    <message>
        <source>Die Datei enthält keine Bilddaten</source>
        <translation>The file contains no image data</translation>
    </message>
    <message>
        <source>Die Bildgröße ist ungültig</source>
        <translation>The image size is invalid</translation>
    </message>
    <message>
        <source>Die Bildgröße passt nicht zum Dateikopf</source>
        <translation>The image size does not match the file header</translation>
    </message>
    <message>
        <source>Die Kodierung im Dateikopf passt nicht zu den Bilddaten</source>
        <translation>The coding named in the file header does not match the image data</translation>
    </message>
    <message>
        <source>Die Farbtiefe im Dateikopf passt nicht zum Zahlenformat</source>
        <translation>The bit depth in the file header does not match the number format</translation>
    </message>
    <message>
        <source>Die komprimierten Bilddaten laufen über die Bildzeile hinaus</source>
        <translation>The compressed image data runs past the image row</translation>
    </message>
    <message>
        <source>Die Bilddaten verweisen auf Farben außerhalb der Palette</source>
        <translation>The image data refers to colours outside the palette</translation>
    </message>
    <message>
        <source>Die Farbkanäle passen nicht zum Dateikopf</source>
        <translation>The colour channels do not match the file header</translation>
    </message>
    <message>
        <source>Die komprimierten Bilddaten sind beschädigt</source>
        <translation>The compressed image data is damaged</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: Zerlegung und Quantisierung passen nicht zusammen</source>
        <translation>The file is damaged: its decomposition and quantisation do not match</translation>
    </message>
    <message>
        <source>Das Bild ist nur %1 x %2 Pixel groß</source>
        <translation>The picture is only %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Der Decoder hat Fehler in den Bilddaten gemeldet; das Bild kann verfälscht sein</source>
        <translation>The decoder reported faults in the image data; the picture may be falsified</translation>
    </message>
</context>
<context>
    <name>PPFilmType</name>
    <message>
        <source>Farbe - Diafilm brillant</source>
        <translation>Colour - Vivid slide film</translation>
    </message>
    <message>
        <source>Farbe - Diafilm sanft</source>
        <translation>Colour - Soft slide film</translation>
    </message>
    <message>
        <source>Farbe - Negativfilm Alltag</source>
        <translation>Colour - Everyday negative film</translation>
    </message>
    <message>
        <source>Farbe - Negativfilm Portrait</source>
        <translation>Colour - Portrait negative film</translation>
    </message>
    <message>
        <source>Kein Filmtyp</source>
        <translation>No film type</translation>
    </message>
    <message>
        <source>Kino - Bleichbadüberbrückung</source>
        <translation>Cinema - Bleach bypass</translation>
    </message>
    <message>
        <source>Kino - Kunstlicht</source>
        <translation>Cinema - Tungsten light</translation>
    </message>
    <message>
        <source>Kino - Technicolor</source>
        <translation>Cinema - Technicolor</translation>
    </message>
    <message>
        <source>Schwarzweiß - Feinkorn</source>
        <translation>Black and white - Fine grain</translation>
    </message>
    <message>
        <source>Schwarzweiß - Hoher Kontrast</source>
        <translation>Black and white - High contrast</translation>
    </message>
    <message>
        <source>Schwarzweiß - Klassisch</source>
        <translation>Black and white - Classic</translation>
    </message>
    <message>
        <source>Spezial - Infrarot</source>
        <translation>Special - Infrared</translation>
    </message>
    <message>
        <source>Spezial - Sofortbild</source>
        <translation>Special - Instant film</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Denoise (median)</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Lichtkompression</source>
        <translation>Highlight compression</translation>
    </message>
    <message>
        <source>Makrodetail</source>
        <translation>Macro detail</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Masking</translation>
    </message>
    <message>
        <source>Mikrodetail</source>
        <translation>Micro detail</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Tonemapping Fattal</source>
        <translation>Tone mapping Fattal</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Maskierung</source>
        <translation>Where in the tonal range noise is reduced: shadows on the left, highlights on the right</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Schärfe</source>
        <translation>How softly the noise is filtered</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Areas the filter acts on</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>How the filter&apos;s result is blended with the image below</translation>
    </message>
    <message>
        <source>tooltip TM Intensität</source>
        <translation>Strength of the dynamic range compression</translation>
    </message>
    <message>
        <source>tooltip TM Lichtkompression</source>
        <translation>How strongly bright areas are compressed</translation>
    </message>
    <message>
        <source>tooltip TM Makrodetail</source>
        <translation>Emphasis of large structures</translation>
    </message>
    <message>
        <source>tooltip TM Maskierung</source>
        <translation>Where in the tonal range the filter acts: shadows on the left, highlights on the right</translation>
    </message>
    <message>
        <source>tooltip TM Mikrodetail</source>
        <translation>Emphasis of fine structures</translation>
    </message>
    <message>
        <source>tooltip TM Radius</source>
        <translation>Radius of the detail analysis</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>&apos;</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>0 Uhr</source>
        <translation>0:00</translation>
    </message>
    <message>
        <source>0m</source>
        <translation>0m</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>2-fach</source>
        <translation>2×</translation>
    </message>
    <message>
        <source>24 Uhr</source>
        <translation>24:00</translation>
    </message>
    <message>
        <source>50m</source>
        <translation>50m</translation>
    </message>
    <message>
        <source>Ab welcher Abweichung ein Bildpunkt als Ausreißer gilt.</source>
        <translation>Deviation from which a pixel counts as an outlier.</translation>
    </message>
    <message>
        <source>Ab welcher Kantenstärke Licht gezeichnet wird.</source>
        <translation>Edge strength from which light is drawn.</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Abdunkeln oder Aufhellen der Bildränder.</source>
        <translation>Darkens or brightens the edges of the image.</translation>
    </message>
    <message>
        <source>Abstand zwischen den Würfeln.</source>
        <translation>Spacing between the cubes.</translation>
    </message>
    <message>
        <source>Abstrakte Malerei</source>
        <translation>Abstract painting</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster des Blitzes.</source>
        <translation>A different random pattern for the lightning.</translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster des Rauchs.</source>
        <translation>A different random pattern for the smoke.</translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster.</source>
        <translation>A different random pattern.</translation>
    </message>
    <message>
        <source>Anfang und Ende des Verlaufs; im Vorschaubild wählbar.</source>
        <translation>Start and end of the gradient; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Anfang und Richtung des Blitzes; im Vorschaubild ziehen.</source>
        <translation>Start and direction of the lightning; drag in the preview.</translation>
    </message>
    <message>
        <source>Anpassung der hellen Töne.</source>
        <translation>Adjustment of the light tones.</translation>
    </message>
    <message>
        <source>Anteil der eigenen Farbe jedes Bildpunkts.</source>
        <translation>Share of each pixel&apos;s own colour.</translation>
    </message>
    <message>
        <source>Anteil des Bildes im Papier.</source>
        <translation>Share of the image in the paper.</translation>
    </message>
    <message>
        <source>Anteil des Mittelwerts am Ersatzwert.</source>
        <translation>Share of the mean in the replacement value.</translation>
    </message>
    <message>
        <source>Anteil des ursprünglichen Bildes.</source>
        <translation>Share of the original image.</translation>
    </message>
    <message>
        <source>Anteil des ursprünglichen Bildpunkts.</source>
        <translation>Share of the original pixel.</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Anziehung</source>
        <translation>Attraction</translation>
    </message>
    <message>
        <source>Arbeitsgröße der Berechnung.</source>
        <translation>Working size of the calculation.</translation>
    </message>
    <message>
        <source>Artefakte reduzieren</source>
        <translation>Reduce artefacts</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>Auflösen</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>Aura</source>
        <translation>Aura</translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation>Extent</translation>
    </message>
    <message>
        <source>Ausdehnung der Elemente des Effekts.</source>
        <translation>Size of the effect&apos;s elements.</translation>
    </message>
    <message>
        <source>Ausdehnung des Ornaments.</source>
        <translation>Extent of the ornament.</translation>
    </message>
    <message>
        <source>Ausrichtung des Effekts.</source>
        <translation>Orientation of the effect.</translation>
    </message>
    <message>
        <source>Ausschnitt der Mandelbrotmenge; im Vorschaubild wählbar.</source>
        <translation>Section of the Mandelbrot set; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Ausschnitte</source>
        <translation>Crops</translation>
    </message>
    <message>
        <source>Barock Gemälde</source>
        <translation>Baroque painting</translation>
    </message>
    <message>
        <source>Basis</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Exposure faults</translation>
    </message>
    <message>
        <source>Bereich</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Betonung feiner Strukturen.</source>
        <translation>Emphasis of fine structures.</translation>
    </message>
    <message>
        <source>Betonung großer Strukturen.</source>
        <translation>Emphasis of large structures.</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Diffraction</translation>
    </message>
    <message>
        <source>Bewegungsunschärfe reduzieren</source>
        <translation>Reduce motion blur</translation>
    </message>
    <message>
        <source>Bildbereiche, auf die der Effekt beschränkt wird.</source>
        <translation>Image areas the effect is limited to.</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Image glow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Blue share</translation>
    </message>
    <message>
        <source>Bleach Bypass</source>
        <translation>Bleach bypass</translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation>Bleach</translation>
    </message>
    <message>
        <source>Bleichung</source>
        <translation>Bleaching</translation>
    </message>
    <message>
        <source>Bleistiftzeichnung</source>
        <translation>Pencil drawing</translation>
    </message>
    <message>
        <source>Blenden</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation>Lightning</translation>
    </message>
    <message>
        <source>Bogen links</source>
        <translation>Arc left</translation>
    </message>
    <message>
        <source>Bogen rechts</source>
        <translation>Arc right</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Arc minutes</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Refraction</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Breite des Bogens.</source>
        <translation>Width of the arc.</translation>
    </message>
    <message>
        <source>Breite des Nebelbands.</source>
        <translation>Width of the fog band.</translation>
    </message>
    <message>
        <source>Breite des Rahmens.</source>
        <translation>Width of the frame.</translation>
    </message>
    <message>
        <source>Breite des scharfen Bereichs.</source>
        <translation>Width of the sharp area.</translation>
    </message>
    <message>
        <source>Breite des Übergangs.</source>
        <translation>Width of the transition.</translation>
    </message>
    <message>
        <source>Bubble-Tea</source>
        <translation>Bubble tea</translation>
    </message>
    <message>
        <source>Buntstiftzeichnung</source>
        <translation>Coloured pencil drawing</translation>
    </message>
    <message>
        <source>C64 Farben</source>
        <translation>C64 colours</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Chromatic shift</translation>
    </message>
    <message>
        <source>Chrominanz ausgleichen</source>
        <translation>Balance chrominance</translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation>Colour contrast</translation>
    </message>
    <message>
        <source>Comic-Stil</source>
        <translation>Comic style</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan-red</translation>
    </message>
    <message>
        <source>Cyan-Stich der dunklen Töne.</source>
        <translation>Cyan cast of the dark tones.</translation>
    </message>
    <message>
        <source>Cyan-Stich der hellen Töne.</source>
        <translation>Cyan cast of the light tones.</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Cyan share</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Deckkraft der Pinselstriche.</source>
        <translation>Opacity of the brush strokes.</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Details restaurieren</source>
        <translation>Restore details</translation>
    </message>
    <message>
        <source>Dezember</source>
        <translation>December</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Dichte des Nebels.</source>
        <translation>Density of the fog.</translation>
    </message>
    <message>
        <source>Dichte des Rauchs.</source>
        <translation>Density of the smoke.</translation>
    </message>
    <message>
        <source>Dicke des Blitzes.</source>
        <translation>Thickness of the lightning bolt.</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilation</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Dither</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Dither (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>Doppler</source>
        <translation>Doppler</translation>
    </message>
    <message>
        <source>Dreht alle Farbtöne auf dem Farbkreis.</source>
        <translation>Rotates all hues around the colour wheel.</translation>
    </message>
    <message>
        <source>Dreht den Farbton blauer Bildteile.</source>
        <translation>Rotates the hue of blue parts of the image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton cyanfarbener Bildteile.</source>
        <translation>Rotates the hue of cyan parts of the image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton gelber Bildteile.</source>
        <translation>Rotates the hue of yellow parts of the image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton grüner Bildteile.</source>
        <translation>Rotates the hue of green parts of the image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton roter Bildteile.</source>
        <translation>Rotates the hue of red parts of the image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton violetter Bildteile.</source>
        <translation>Rotates the hue of violet parts of the image.</translation>
    </message>
    <message>
        <source>Dreht die Farbe des Lichts.</source>
        <translation>Rotates the colour of the light.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Drehwinkel.</source>
        <translation>Angle of rotation.</translation>
    </message>
    <message>
        <source>Dreiecke oder Vierecke.</source>
        <translation>Triangles or quadrilaterals.</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation>Dark green</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Dark red</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Dynamics</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Dynamic brightness</translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation>Corners</translation>
    </message>
    <message>
        <source>Emitter</source>
        <translation>Emitter</translation>
    </message>
    <message>
        <source>Energie</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Denoise</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Denoise (banding)</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Denoise (colour)</translation>
    </message>
    <message>
        <source>Entrauschen (Flächen glätten)</source>
        <translation>Denoise (smooth flat areas)</translation>
    </message>
    <message>
        <source>Entrauschen (Gap Fill)</source>
        <translation>Denoise (gap fill)</translation>
    </message>
    <message>
        <source>Entrauschen (Iterativ)</source>
        <translation>Denoise (iterative)</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Denoise (min-max)</translation>
    </message>
    <message>
        <source>Entrauschen (Varianz)</source>
        <translation>Denoise (variance)</translation>
    </message>
    <message>
        <source>Entrauschen (soften)</source>
        <translation>Denoise (soften)</translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (HD)</source>
        <translation>Denoise chrominance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Denoise colour blotches</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD iter)</source>
        <translation>Denoise luminance (HD iterative)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Denoise luminance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (UHD)</source>
        <translation>Denoise luminance (UHD)</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>FarbOffset</source>
        <translation>Colour offset</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Colour spacing</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Colour balance</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Farbe der Bildteile, die geglättet werden; im Vorschaubild aufnehmen.</source>
        <translation>Colour of the parts of the image that are smoothed; pick it in the preview.</translation>
    </message>
    <message>
        <source>Farbe der Flammen.</source>
        <translation>Colour of the flames.</translation>
    </message>
    <message>
        <source>Farbe der Lichtspuren.</source>
        <translation>Colour of the light trails.</translation>
    </message>
    <message>
        <source>Farbe der Linien.</source>
        <translation>Colour of the lines.</translation>
    </message>
    <message>
        <source>Farbe der Tönung.</source>
        <translation>Colour of the toning.</translation>
    </message>
    <message>
        <source>Farbe der Umrandung.</source>
        <translation>Colour of the outline.</translation>
    </message>
    <message>
        <source>Farbe des Blitzes.</source>
        <translation>Colour of the lightning.</translation>
    </message>
    <message>
        <source>Farbe des Filters auf dem Farbkreis.</source>
        <translation>Colour of the filter on the colour wheel.</translation>
    </message>
    <message>
        <source>Farbe des Himmels, auf dem die Sterne erscheinen.</source>
        <translation>Colour of the sky on which the stars appear.</translation>
    </message>
    <message>
        <source>Farbe des Himmels, der entrauscht wird; im Vorschaubild aufnehmen.</source>
        <translation>Colour of the sky to be denoised; pick it in the preview.</translation>
    </message>
    <message>
        <source>Farbe des Lichts.</source>
        <translation>Colour of the light.</translation>
    </message>
    <message>
        <source>Farbe des Mondes.</source>
        <translation>Colour of the moon.</translation>
    </message>
    <message>
        <source>Farbe des Nebels.</source>
        <translation>Colour of the fog.</translation>
    </message>
    <message>
        <source>Farbe des Ornaments.</source>
        <translation>Colour of the ornament.</translation>
    </message>
    <message>
        <source>Farbe des Papiers.</source>
        <translation>Colour of the paper.</translation>
    </message>
    <message>
        <source>Farbe des Polarlichts.</source>
        <translation>Colour of the aurora.</translation>
    </message>
    <message>
        <source>Farbe des Rahmens.</source>
        <translation>Colour of the frame.</translation>
    </message>
    <message>
        <source>Farbe des Rauchs.</source>
        <translation>Colour of the smoke.</translation>
    </message>
    <message>
        <source>Farbe des Reflektorlichts.</source>
        <translation>Colour of the reflector light.</translation>
    </message>
    <message>
        <source>Farbe des Verlaufs.</source>
        <translation>Colour of the gradient.</translation>
    </message>
    <message>
        <source>Farbe, deren Kanten verstärkt werden.</source>
        <translation>Colour whose edges are enhanced.</translation>
    </message>
    <message>
        <source>Farbe, die der Effekt verwendet.</source>
        <translation>Colour the effect uses.</translation>
    </message>
    <message>
        <source>Farbe, die hinzugemischt wird.</source>
        <translation>Colour that is mixed in.</translation>
    </message>
    <message>
        <source>Farbe, die korrigiert wird; im Vorschaubild aufnehmen.</source>
        <translation>Colour to be corrected; pick it in the preview.</translation>
    </message>
    <message>
        <source>Farbe, die neutral werden soll; im Vorschaubild aufnehmen.</source>
        <translation>Colour that is to become neutral; pick it in the preview.</translation>
    </message>
    <message>
        <source>Farbe, die zu leuchten beginnt.</source>
        <translation>Colour that starts to glow.</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Colour filter</translation>
    </message>
    <message>
        <source>Farbkanal Gamma</source>
        <translation>Colour channel gamma</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Colour channel curves</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Colour channel blur</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Mix colour channels</translation>
    </message>
    <message>
        <source>Farbkräftigkeit der Lichter.</source>
        <translation>Colour strength of the highlights.</translation>
    </message>
    <message>
        <source>Farbkräftigkeit der Schatten.</source>
        <translation>Colour strength of the shadows.</translation>
    </message>
    <message>
        <source>Farbkräftigkeit des Ergebnisses.</source>
        <translation>Colour strength of the result.</translation>
    </message>
    <message>
        <source>Farbkräftigkeit des Stils.</source>
        <translation>Colour strength of the style.</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Colour luminosity</translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation>Colour palette</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>Farbtemperatur des Leuchtens.</source>
        <translation>Colour temperature of the glow.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Farbton Kantenverstärker</source>
        <translation>Hue edge enhancer</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Hue saturation exposure</translation>
    </message>
    <message>
        <source>Farbton Weichzeichnung</source>
        <translation>Hue blur</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Mix in a colour</translation>
    </message>
    <message>
        <source>Farbton korrigieren</source>
        <translation>Correct a hue</translation>
    </message>
    <message>
        <source>Farbtonabstand zwischen den Kacheln.</source>
        <translation>Hue spacing between the tiles.</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Colour toning</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Adjust colours</translation>
    </message>
    <message>
        <source>Farbtöne belichten</source>
        <translation>Expose colours</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Colour gradient</translation>
    </message>
    <message>
        <source>Farbverschiebung im Blaukanal.</source>
        <translation>Colour shift in the blue channel.</translation>
    </message>
    <message>
        <source>Farbverschiebung im Grünkanal.</source>
        <translation>Colour shift in the green channel.</translation>
    </message>
    <message>
        <source>Farbverschiebung im Rotkanal.</source>
        <translation>Colour shift in the red channel.</translation>
    </message>
    <message>
        <source>Feines Rauschen gegen Stufen im Ergebnis.</source>
        <translation>Fine noise against banding in the result.</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Fineness</translation>
    </message>
    <message>
        <source>Feuer</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Flaggen</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>Flammen</source>
        <translation>Flames</translation>
    </message>
    <message>
        <source>Fluktuation</source>
        <translation>Fluctuation</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Foil</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Form der inneren Ecken.</source>
        <translation>Shape of the inner corners.</translation>
    </message>
    <message>
        <source>Form des Lichts.</source>
        <translation>Shape of the light.</translation>
    </message>
    <message>
        <source>Foto Mosaik</source>
        <translation>Photo mosaic</translation>
    </message>
    <message>
        <source>Foto Themen-Mosaik</source>
        <translation>Photo theme mosaic</translation>
    </message>
    <message>
        <source>Foto-Reflektor</source>
        <translation>Photo reflector</translation>
    </message>
    <message>
        <source>Fotostil: Buttercream</source>
        <translation>Photo style: buttercream</translation>
    </message>
    <message>
        <source>Fotostil: Cross-Entwicklung</source>
        <translation>Photo style: cross processing</translation>
    </message>
    <message>
        <source>Fotostil: Dragan</source>
        <translation>Photo style: Dragan</translation>
    </message>
    <message>
        <source>Fotostil: High-Key</source>
        <translation>Photo style: high key</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Photo style: Holga</translation>
    </message>
    <message>
        <source>Fotostil: Indian Summer</source>
        <translation>Photo style: Indian summer</translation>
    </message>
    <message>
        <source>Fotostil: Infrarot</source>
        <translation>Photo style: infrared</translation>
    </message>
    <message>
        <source>Fotostil: Lith-Print</source>
        <translation>Photo style: lith print</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Photo style: Lomo</translation>
    </message>
    <message>
        <source>Fotostil: Low-Key</source>
        <translation>Photo style: low key</translation>
    </message>
    <message>
        <source>Fotostil: Orton</source>
        <translation>Photo style: Orton</translation>
    </message>
    <message>
        <source>Färbung der Lichter.</source>
        <translation>Tint of the highlights.</translation>
    </message>
    <message>
        <source>Gamma Blauanteil</source>
        <translation>Blue gamma</translation>
    </message>
    <message>
        <source>Gamma Grünanteil</source>
        <translation>Green gamma</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>Gamma Rotanteil</source>
        <translation>Red gamma</translation>
    </message>
    <message>
        <source>Gamma des Blaukanals.</source>
        <translation>Gamma of the blue channel.</translation>
    </message>
    <message>
        <source>Gamma des Grünkanals.</source>
        <translation>Gamma of the green channel.</translation>
    </message>
    <message>
        <source>Gamma des Rotkanals.</source>
        <translation>Gamma of the red channel.</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Gaussian blur</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Yellow-blue</translation>
    </message>
    <message>
        <source>Gelb-Stich der dunklen Töne.</source>
        <translation>Yellow cast of the dark tones.</translation>
    </message>
    <message>
        <source>Gelb-Stich der hellen Töne.</source>
        <translation>Yellow cast of the light tones.</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Yellow share</translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation>Painting</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Gelb in der Palette.</source>
        <translation>Weight of yellow in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Grün in der Palette.</source>
        <translation>Weight of green in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Himmelblau in der Palette.</source>
        <translation>Weight of sky blue in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Königsblau in der Palette.</source>
        <translation>Weight of royal blue in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Lila in der Palette.</source>
        <translation>Weight of purple in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Magenta in der Palette.</source>
        <translation>Weight of magenta in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Orange in der Palette.</source>
        <translation>Weight of orange in the palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Rot in der Palette.</source>
        <translation>Weight of red in the palette.</translation>
    </message>
    <message>
        <source>Glasscheibe</source>
        <translation>Glass pane</translation>
    </message>
    <message>
        <source>Gleicht tonnen- oder kissenförmige Verzeichnung aus.</source>
        <translation>Compensates barrel or pincushion distortion.</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Tone curve</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Greyscale conversion</translation>
    </message>
    <message>
        <source>Grenzwert</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Grundfarbe.</source>
        <translation>Base colour.</translation>
    </message>
    <message>
        <source>Grundlinie des Lichtvorhangs; im Vorschaubild ziehen.</source>
        <translation>Baseline of the curtain of light; drag in the preview.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Größe der Blasen.</source>
        <translation>Size of the bubbles.</translation>
    </message>
    <message>
        <source>Größe der Farbflecken.</source>
        <translation>Size of the colour blotches.</translation>
    </message>
    <message>
        <source>Größe der Farbflächen.</source>
        <translation>Size of the colour areas.</translation>
    </message>
    <message>
        <source>Größe der Flammen.</source>
        <translation>Size of the flames.</translation>
    </message>
    <message>
        <source>Größe der Flocken.</source>
        <translation>Size of the flakes.</translation>
    </message>
    <message>
        <source>Größe der Kreidestriche.</source>
        <translation>Size of the chalk strokes.</translation>
    </message>
    <message>
        <source>Größe der Kugeln.</source>
        <translation>Size of the balls.</translation>
    </message>
    <message>
        <source>Größe der Mosaiksteine.</source>
        <translation>Size of the mosaic tiles.</translation>
    </message>
    <message>
        <source>Größe der Pinselstriche.</source>
        <translation>Size of the brush strokes.</translation>
    </message>
    <message>
        <source>Größe der Polygone.</source>
        <translation>Size of the polygons.</translation>
    </message>
    <message>
        <source>Größe der Punkte.</source>
        <translation>Size of the dots.</translation>
    </message>
    <message>
        <source>Größe der Sterne.</source>
        <translation>Size of the stars.</translation>
    </message>
    <message>
        <source>Größe der Umgebung, die der Effekt um jeden Bildpunkt betrachtet.</source>
        <translation>Size of the neighbourhood the effect looks at around each pixel.</translation>
    </message>
    <message>
        <source>Größe der Würfel.</source>
        <translation>Size of the cubes.</translation>
    </message>
    <message>
        <source>Größe des Bildes im schwarzen Rahmen.</source>
        <translation>Size of the image within the black frame.</translation>
    </message>
    <message>
        <source>Größe des Bogens.</source>
        <translation>Size of the arc.</translation>
    </message>
    <message>
        <source>Größe des Fensters.</source>
        <translation>Size of the window.</translation>
    </message>
    <message>
        <source>Größe des Mondes.</source>
        <translation>Size of the moon.</translation>
    </message>
    <message>
        <source>Größe des Suchfensters: höher ist gründlicher und langsamer.</source>
        <translation>Size of the search window: higher is more thorough and slower.</translation>
    </message>
    <message>
        <source>Größe des scharfen Bereichs um das Zentrum.</source>
        <translation>Size of the sharp area around the centre.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Green-blue</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Green share</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>Hebt oder senkt die Helligkeit der Farben.</source>
        <translation>Raises or lowers the brightness of the colours.</translation>
    </message>
    <message>
        <source>Hebt oder senkt die Helligkeit.</source>
        <translation>Raises or lowers the brightness.</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Light green</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Brightness contrast gamma</translation>
    </message>
    <message>
        <source>Helligkeit der Flammen.</source>
        <translation>Brightness of the flames.</translation>
    </message>
    <message>
        <source>Helligkeit der Lichtspuren.</source>
        <translation>Brightness of the light trails.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „Lichter“.</source>
        <translation>Brightness of the “highlights” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „Schatten“.</source>
        <translation>Brightness of the “shadows” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „dunkle Lichter“.</source>
        <translation>Brightness of the “dark highlights” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „dunkle Mitteltöne“.</source>
        <translation>Brightness of the “dark midtones” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Lichter“.</source>
        <translation>Brightness of the “bright highlights” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Mitteltöne“.</source>
        <translation>Brightness of the “light midtones” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Schatten“.</source>
        <translation>Brightness of the “light shadows” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „tiefe Schatten“.</source>
        <translation>Brightness of the “deep shadows” tonal range.</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Brightness gradient</translation>
    </message>
    <message>
        <source>Hellrot</source>
        <translation>Light red</translation>
    </message>
    <message>
        <source>Hellt blaue Bildteile auf oder dunkelt sie ab.</source>
        <translation>Brightens or darkens blue parts of the image.</translation>
    </message>
    <message>
        <source>Hellt cyanfarbene Bildteile auf oder dunkelt sie ab.</source>
        <translation>Brightens or darkens cyan parts of the image.</translation>
    </message>
    <message>
        <source>Hellt die Mitteltöne auf oder dunkelt sie ab, ohne Schwarz und Weiß zu verschieben.</source>
        <translation>Brightens or darkens the midtones without moving black and white.</translation>
    </message>
    <message>
        <source>Hellt gelbe Bildteile auf oder dunkelt sie ab.</source>
        <translation>Brightens or darkens yellow parts of the image.</translation>
    </message>
    <message>
        <source>Hellt grüne Bildteile auf oder dunkelt sie ab.</source>
        <translation>Brightens or darkens green parts of the image.</translation>
    </message>
    <message>
        <source>Hellt rote Bildteile auf oder dunkelt sie ab.</source>
        <translation>Brightens or darkens red parts of the image.</translation>
    </message>
    <message>
        <source>Hellt violette Bildteile auf oder dunkelt sie ab.</source>
        <translation>Brightens or darkens violet parts of the image.</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Denoise sky</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Sky colour</translation>
    </message>
    <message>
        <source>Himmelschärfe</source>
        <translation>Sky sharpness</translation>
    </message>
    <message>
        <source>Histogramm Abgleich</source>
        <translation>Histogram equalisation</translation>
    </message>
    <message>
        <source>Hitze</source>
        <translation>Heat</translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation>Horizon</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Straighten horizon</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Härte der Linien.</source>
        <translation>Hardness of the lines.</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Höhe der Farbzellen.</source>
        <translation>Height of the colour cells.</translation>
    </message>
    <message>
        <source>Höhe der Wasserlinie; im Vorschaubild wählbar.</source>
        <translation>Height of the waterline; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Höhe der Wellen in der Senkrechten.</source>
        <translation>Height of the waves vertically.</translation>
    </message>
    <message>
        <source>Höhe der Wellen in der Waagerechten.</source>
        <translation>Height of the waves horizontally.</translation>
    </message>
    <message>
        <source>Höhe des Horizonts; im Vorschaubild wählbar.</source>
        <translation>Height of the horizon; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Höhe des Lichtvorhangs.</source>
        <translation>Height of the curtain of light.</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Intense glow</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>Jahreszeit</source>
        <translation>Season</translation>
    </message>
    <message>
        <source>Januar</source>
        <translation>January</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Kaleidoskop</source>
        <translation>Kaleidoscope</translation>
    </message>
    <message>
        <source>Kantenverstärker</source>
        <translation>Edge enhancer</translation>
    </message>
    <message>
        <source>Kirlian Leuchten</source>
        <translation>Kirlian glow</translation>
    </message>
    <message>
        <source>Kirlian Weichzeichnung</source>
        <translation>Kirlian blur</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>pincushion</translation>
    </message>
    <message>
        <source>Kleine Drehung zum Ausrichten des Horizonts.</source>
        <translation>Small rotation to level the horizon.</translation>
    </message>
    <message>
        <source>Kohäsion</source>
        <translation>Cohesion</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Konturen</source>
        <translation>Contours</translation>
    </message>
    <message>
        <source>Korrektur</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Korrigiert die Perspektive in der Waagerechten.</source>
        <translation>Corrects the perspective horizontally.</translation>
    </message>
    <message>
        <source>Korrigiert stürzende Linien in der Senkrechten.</source>
        <translation>Corrects converging verticals.</translation>
    </message>
    <message>
        <source>Kreidezeichnung</source>
        <translation>Chalk drawing</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Circular blur</translation>
    </message>
    <message>
        <source>Kurve über der Helligkeit: legt fest, in welchen Tonwerten der Effekt wirkt und wie stark.</source>
        <translation>Curve over brightness: sets in which tones the effect works and how strongly.</translation>
    </message>
    <message>
        <source>Kurve über der Helligkeit: wie stark die Wellenkämme Licht zurückwerfen.</source>
        <translation>Curve over brightness: how strongly the wave crests reflect light.</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Royal blue</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Add grain</translation>
    </message>
    <message>
        <source>LEER</source>
        <translation>EMPTY</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Leuchten um den Blitz.</source>
        <translation>Glow around the lightning.</translation>
    </message>
    <message>
        <source>Leuchten um den Mond.</source>
        <translation>Glow around the moon.</translation>
    </message>
    <message>
        <source>Leuchten um die Flammen.</source>
        <translation>Glow around the flames.</translation>
    </message>
    <message>
        <source>Licht am linken Bildrand.</source>
        <translation>Light at the left edge of the image.</translation>
    </message>
    <message>
        <source>Licht am oberen Bildrand.</source>
        <translation>Light at the top edge of the image.</translation>
    </message>
    <message>
        <source>Licht am rechten Bildrand.</source>
        <translation>Light at the right edge of the image.</translation>
    </message>
    <message>
        <source>Licht am unteren Bildrand.</source>
        <translation>Light at the bottom edge of the image.</translation>
    </message>
    <message>
        <source>Licht-Bokeh</source>
        <translation>Light bokeh</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Adjust highlights/shadows</translation>
    </message>
    <message>
        <source>Licht/Schatten färben</source>
        <translation>Colour highlights/shadows</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Clip highlights</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Adjust highlights</translation>
    </message>
    <message>
        <source>Lichter färben</source>
        <translation>Colour highlights</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Light source</translation>
    </message>
    <message>
        <source>Lichtrahmen</source>
        <translation>Light frame</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Light gleam</translation>
    </message>
    <message>
        <source>Lichtschärfe</source>
        <translation>Light sharpness</translation>
    </message>
    <message>
        <source>Lichttuner</source>
        <translation>Light tuner</translation>
    </message>
    <message>
        <source>Lichtzeichnung</source>
        <translation>Light drawing</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Linie, entlang der das Bild scharf bleibt; im Vorschaubild ziehen.</source>
        <translation>Line along which the image stays sharp; drag in the preview.</translation>
    </message>
    <message>
        <source>Linie, entlang der der Nebel liegt; im Vorschaubild ziehen.</source>
        <translation>Line along which the fog lies; drag in the preview.</translation>
    </message>
    <message>
        <source>Linie, von der der Verlauf ausgeht; im Vorschaubild ziehen.</source>
        <translation>Line the gradient starts from; drag in the preview.</translation>
    </message>
    <message>
        <source>Linienhärte</source>
        <translation>Line hardness</translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation>Line thickness</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Lens correction</translation>
    </message>
    <message>
        <source>Linsenreflexion</source>
        <translation>Lens flare</translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation>Local contour</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Local contrast</translation>
    </message>
    <message>
        <source>Luftblasen</source>
        <translation>Air bubbles</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Länge der Kreisbahn, entlang der gemittelt wird.</source>
        <translation>Length of the circular path along which values are averaged.</translation>
    </message>
    <message>
        <source>Länge der Lichtspuren.</source>
        <translation>Length of the light trails.</translation>
    </message>
    <message>
        <source>Länge der Pfade, entlang derer gemittelt wird.</source>
        <translation>Length of the paths along which values are averaged.</translation>
    </message>
    <message>
        <source>Länge der Regenstreifen.</source>
        <translation>Length of the rain streaks.</translation>
    </message>
    <message>
        <source>Länge der Strahlen.</source>
        <translation>Length of the rays.</translation>
    </message>
    <message>
        <source>Länge der Striche.</source>
        <translation>Length of the strokes.</translation>
    </message>
    <message>
        <source>Länge der Zoomspuren.</source>
        <translation>Length of the zoom trails.</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta-green</translation>
    </message>
    <message>
        <source>Magenta-Stich der dunklen Töne.</source>
        <translation>Magenta cast of the dark tones.</translation>
    </message>
    <message>
        <source>Magenta-Stich der hellen Töne.</source>
        <translation>Magenta cast of the light tones.</translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation>Magnet</translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation>Mandelbrot</translation>
    </message>
    <message>
        <source>Maßstab der Glasstruktur.</source>
        <translation>Scale of the glass structure.</translation>
    </message>
    <message>
        <source>Maßstab der Textur: je höher, desto feiner.</source>
        <translation>Scale of the texture: the higher, the finer.</translation>
    </message>
    <message>
        <source>Menge der hervorgehobenen Details.</source>
        <translation>Amount of emphasised detail.</translation>
    </message>
    <message>
        <source>Menge des Filmkorns.</source>
        <translation>Amount of film grain.</translation>
    </message>
    <message>
        <source>Mischmodus und Deckkraft, mit denen das Ergebnis über das Bild gelegt wird.</source>
        <translation>Blend mode and opacity with which the result is laid over the image.</translation>
    </message>
    <message>
        <source>Mischt das unbearbeitete Bild hinzu oder entfernt sich davon.</source>
        <translation>Mixes in the unedited image or moves away from it.</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Mitte der Vignette; im Vorschaubild wählbar.</source>
        <translation>Middle of the vignette; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Mitte des Kaleidoskops; im Vorschaubild wählbar.</source>
        <translation>Middle of the kaleidoscope; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Mitte des Zooms; im Vorschaubild wählbar.</source>
        <translation>Middle of the zoom; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Mitte des scharfen Bereichs; im Vorschaubild wählbar.</source>
        <translation>Middle of the sharp area; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Mittelpunkt der Verformung; im Vorschaubild wählbar.</source>
        <translation>Centre of the distortion; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Mittelpunkt des Bogens; im Vorschaubild wählbar.</source>
        <translation>Centre of the arc; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>Mond</source>
        <translation>Moon</translation>
    </message>
    <message>
        <source>Mondphase.</source>
        <translation>Phase of the moon.</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Shrink subject</translation>
    </message>
    <message>
        <source>Motive (Fußball)</source>
        <translation>Motifs (football)</translation>
    </message>
    <message>
        <source>Motive (Halloween)</source>
        <translation>Motifs (Halloween)</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Fog</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>Neigung der Striche.</source>
        <translation>Slant of the strokes.</translation>
    </message>
    <message>
        <source>Neigung des Regens.</source>
        <translation>Slant of the rain.</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Neon glow</translation>
    </message>
    <message>
        <source>Neumond</source>
        <translation>new moon</translation>
    </message>
    <message>
        <source>Ob die Spuren von hellen oder dunklen Kanten ausgehen.</source>
        <translation>Whether the trails start from bright or dark edges.</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Ohne Wirkung.</source>
        <translation>No effect.</translation>
    </message>
    <message>
        <source>Optische Mitte; im Vorschaubild wählbar.</source>
        <translation>Optical centre; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Originalbild einblenden</source>
        <translation>Blend in the original image</translation>
    </message>
    <message>
        <source>Ornament</source>
        <translation>Ornament</translation>
    </message>
    <message>
        <source>Ort der Lichtquelle; im Vorschaubild wählbar.</source>
        <translation>Position of the light source; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Ort des Mondes; im Vorschaubild wählbar.</source>
        <translation>Position of the moon; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Ort, von dem die Blasen ausgehen; im Vorschaubild wählbar.</source>
        <translation>Place the bubbles start from; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Percentile justieren</source>
        <translation>Adjust percentiles</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Correct perspective</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>Pinselstriche</source>
        <translation>Brush strokes</translation>
    </message>
    <message>
        <source>Pinselzeichnung</source>
        <translation>Brush drawing</translation>
    </message>
    <message>
        <source>Polarlicht</source>
        <translation>Aurora</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Polarising filter</translation>
    </message>
    <message>
        <source>Polygonize</source>
        <translation>Polygonise</translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation>Pop art</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterise</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Embossing</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelic</translation>
    </message>
    <message>
        <source>Punkt im Bild, an dem der Effekt ansetzt; im Vorschaubild wählbar.</source>
        <translation>Point in the image where the effect starts; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Border colour</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Edge light distribution</translation>
    </message>
    <message>
        <source>Raster</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Rauch</source>
        <translation>Smoke</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>diamond</translation>
    </message>
    <message>
        <source>Rechentiefe: höher zeigt feinere Ränder.</source>
        <translation>Depth of calculation: higher shows finer edges.</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>rectangle</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Regen</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Regenbogen</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>Relief</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Richtung des Lichts auf dem Relief; im Vorschaubild wählbar.</source>
        <translation>Direction of the light on the relief; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Richtung des Lichts auf der Folie; im Vorschaubild wählbar.</source>
        <translation>Direction of the light on the foil; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Richtung und Länge der Bewegung; im Vorschaubild ziehen.</source>
        <translation>Direction and length of the motion; drag in the preview.</translation>
    </message>
    <message>
        <source>Richtung, aus der das Licht auf die Struktur fällt.</source>
        <translation>Direction the light falls on the texture from.</translation>
    </message>
    <message>
        <source>Richtung, aus der das Licht fällt; im Vorschaubild wählbar.</source>
        <translation>Direction the light comes from; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Richtung, aus der der Reflektor leuchtet; im Vorschaubild wählbar.</source>
        <translation>Direction the reflector shines from; can be picked in the preview.</translation>
    </message>
    <message>
        <source>Richtung, in die der Wind den Rauch weht.</source>
        <translation>Direction the wind blows the smoke.</translation>
    </message>
    <message>
        <source>Richtung, in die der Wind die Flammen weht.</source>
        <translation>Direction the wind blows the flames.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Red-blue</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Red-green</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Red share</translation>
    </message>
    <message>
        <source>Rote Augen</source>
        <translation>Red eyes</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Edges</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Clip shadows</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Adjust shadows</translation>
    </message>
    <message>
        <source>Schatten färben</source>
        <translation>Colour shadows</translation>
    </message>
    <message>
        <source>Schichten</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Schlüsselfarbe; im Vorschaubild aufnehmen.</source>
        <translation>Key colour; pick it in the preview.</translation>
    </message>
    <message>
        <source>Schnee</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Hatching</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Schwarz-Weiß</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>Schwarzpunkt des Blaukanals.</source>
        <translation>Black point of the blue channel.</translation>
    </message>
    <message>
        <source>Schwarzpunkt des Grünkanals.</source>
        <translation>Black point of the green channel.</translation>
    </message>
    <message>
        <source>Schwarzpunkt des Rotkanals.</source>
        <translation>Black point of the red channel.</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Focus line</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Schärfen Chrominance (HD)</source>
        <translation>Sharpen chrominance (HD)</translation>
    </message>
    <message>
        <source>Schärfen HD Gradient</source>
        <translation>Sharpen HD gradient</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Sharpen luminance (HD)</translation>
    </message>
    <message>
        <source>Schärfen Luminance (UHD)</source>
        <translation>Sharpen luminance (UHD)</translation>
    </message>
    <message>
        <source>Seifenblasen</source>
        <translation>Soap bubbles</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Sepia toning</translation>
    </message>
    <message>
        <source>Sin City</source>
        <translation>Sin City</translation>
    </message>
    <message>
        <source>Sin City Invers</source>
        <translation>Sin City inverted</translation>
    </message>
    <message>
        <source>Solarisierung</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarise</translation>
    </message>
    <message>
        <source>Spiegelt die Projektion.</source>
        <translation>Mirrors the projection.</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Mirroring</translation>
    </message>
    <message>
        <source>Spreizt oder staucht die Tonwerte um die Mitte.</source>
        <translation>Spreads or compresses the tones around the middle.</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Startwert des Zufallsmusters; gleiche Werte ergeben gleiche Bilder.</source>
        <translation>Seed of the random pattern; equal values give equal images.</translation>
    </message>
    <message>
        <source>Stellt „Aspekt“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s aspect.</translation>
    </message>
    <message>
        <source>Stellt „Belichtung“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s exposure.</translation>
    </message>
    <message>
        <source>Stellt „Entfärbung“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s desaturation.</translation>
    </message>
    <message>
        <source>Stellt „Kompression“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s compression.</translation>
    </message>
    <message>
        <source>Stellt „Korrektur“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s correction.</translation>
    </message>
    <message>
        <source>Stellt „Lichter abschneiden“ des Effekts ein.</source>
        <translation>Adjusts how far the effect clips the highlights.</translation>
    </message>
    <message>
        <source>Stellt „Lichter anpassen“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s highlight correction.</translation>
    </message>
    <message>
        <source>Stellt „Lichter“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s highlights.</translation>
    </message>
    <message>
        <source>Stellt „Lichtschärfe“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s light sharpness.</translation>
    </message>
    <message>
        <source>Stellt „Länge“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s length.</translation>
    </message>
    <message>
        <source>Stellt „Mitteltöne“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s midtones.</translation>
    </message>
    <message>
        <source>Stellt „Mitte“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s centre.</translation>
    </message>
    <message>
        <source>Stellt „Perspektive“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s perspective.</translation>
    </message>
    <message>
        <source>Stellt „Qualität“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s quality.</translation>
    </message>
    <message>
        <source>Stellt „Rundung“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s rounding.</translation>
    </message>
    <message>
        <source>Stellt „Ränder“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s edges.</translation>
    </message>
    <message>
        <source>Stellt „Schatten abschneiden“ des Effekts ein.</source>
        <translation>Adjusts how far the effect clips the shadows.</translation>
    </message>
    <message>
        <source>Stellt „Schatten anpassen“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s shadow correction.</translation>
    </message>
    <message>
        <source>Stellt „Schatten“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s shadows.</translation>
    </message>
    <message>
        <source>Stellt „Schwarzpunkt“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s black point.</translation>
    </message>
    <message>
        <source>Stellt „Seitenverhältnis“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s aspect ratio.</translation>
    </message>
    <message>
        <source>Stellt „Spreizung“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s spread.</translation>
    </message>
    <message>
        <source>Stellt „Streuung“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s scatter.</translation>
    </message>
    <message>
        <source>Stellt „Vignette“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s vignette.</translation>
    </message>
    <message>
        <source>Stellt „Weichzeichnung“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s blur.</translation>
    </message>
    <message>
        <source>Stellt „Weißpunkt“ des Effekts ein.</source>
        <translation>Adjusts the effect&apos;s white point.</translation>
    </message>
    <message>
        <source>Sternenhimmel</source>
        <translation>Starry sky</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Rays</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Streckt das Bild einseitig nach links oder rechts.</source>
        <translation>Stretches the image on one side to the left or right.</translation>
    </message>
    <message>
        <source>Streckt das Bild einseitig nach oben oder unten.</source>
        <translation>Stretches the image on one side upwards or downwards.</translation>
    </message>
    <message>
        <source>Streuung</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation>Texture (double exposure)</translation>
    </message>
    <message>
        <source>Struktur (Feuerwerk)</source>
        <translation>Texture (fireworks)</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Texture (film frame)</translation>
    </message>
    <message>
        <source>Struktur (Glow)</source>
        <translation>Texture (glow)</translation>
    </message>
    <message>
        <source>Struktur (Leinen)</source>
        <translation>Texture (canvas)</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Texture (light)</translation>
    </message>
    <message>
        <source>Struktur (Metalle)</source>
        <translation>Texture (metals)</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Texture (paper)</translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation>Texture (projection)</translation>
    </message>
    <message>
        <source>Struktur (Puzzle)</source>
        <translation>Texture (puzzle)</translation>
    </message>
    <message>
        <source>Struktur (Risse)</source>
        <translation>Texture (cracks)</translation>
    </message>
    <message>
        <source>Struktur (Spot)</source>
        <translation>Texture (spot)</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Texture (dust)</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Texture (stone)</translation>
    </message>
    <message>
        <source>Struktur (Stoffe)</source>
        <translation>Texture (fabrics)</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Texture (toning)</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Texture (vignette)</translation>
    </message>
    <message>
        <source>Struktur (Wellen)</source>
        <translation>Texture (waves)</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Stärke der Linien.</source>
        <translation>Thickness of the lines.</translation>
    </message>
    <message>
        <source>Stärke der Oberflächenstruktur.</source>
        <translation>Strength of the surface texture.</translation>
    </message>
    <message>
        <source>Stärke der Strahlen.</source>
        <translation>Strength of the rays.</translation>
    </message>
    <message>
        <source>Stärke der Umrandung.</source>
        <translation>Strength of the outline.</translation>
    </message>
    <message>
        <source>Stärke der Unschärfe.</source>
        <translation>Strength of the blur.</translation>
    </message>
    <message>
        <source>Stärke der Verwirbelung.</source>
        <translation>Strength of the swirling.</translation>
    </message>
    <message>
        <source>Stärke der Weichzeichnung.</source>
        <translation>Strength of the blur.</translation>
    </message>
    <message>
        <source>Stärke der Wellen im Wasser.</source>
        <translation>Strength of the waves in the water.</translation>
    </message>
    <message>
        <source>Stärke des Leuchtens heller Bildteile.</source>
        <translation>Strength of the glow of bright parts of the image.</translation>
    </message>
    <message>
        <source>Stärke und Richtung der Verwirbelung.</source>
        <translation>Strength and direction of the swirl.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Tag des Jahres, dessen Stimmung das Bild bekommt.</source>
        <translation>Day of the year whose mood the image receives.</translation>
    </message>
    <message>
        <source>Tageszeit</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>Tageszeit, deren Licht das Bild bekommt.</source>
        <translation>Time of day whose light the image receives.</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Branching</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Tiefe des Farbreliefs.</source>
        <translation>Depth of the colour relief.</translation>
    </message>
    <message>
        <source>Tiefe des Reliefs; 0 schaltet es ab.</source>
        <translation>Depth of the relief; 0 turns it off.</translation>
    </message>
    <message>
        <source>Tiefe, in der das Bild aufgenommen scheint.</source>
        <translation>Depth at which the image seems to have been taken.</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt-shift</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Tonemapping Gradient-Luminanz</source>
        <translation>Tone mapping gradient luminance</translation>
    </message>
    <message>
        <source>Tonemapping Intensiv</source>
        <translation>Tone mapping intense</translation>
    </message>
    <message>
        <source>Tonemapping Konstanter Gradient</source>
        <translation>Tone mapping constant gradient</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert</source>
        <translation>Tone mapping mean</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Exponent</source>
        <translation>Tone mapping mean exponent</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Gradient</source>
        <translation>Tone mapping mean gradient</translation>
    </message>
    <message>
        <source>Tonemapping Quotient</source>
        <translation>Tone mapping quotient</translation>
    </message>
    <message>
        <source>Tonemapping Sigmoid</source>
        <translation>Tone mapping sigmoid</translation>
    </message>
    <message>
        <source>Tonemapping Surreal</source>
        <translation>Tone mapping surreal</translation>
    </message>
    <message>
        <source>Tonkurve der grauen Bildteile.</source>
        <translation>Tone curve of the grey parts of the image.</translation>
    </message>
    <message>
        <source>Tonkurve des Blaukanals.</source>
        <translation>Tone curve of the blue channel.</translation>
    </message>
    <message>
        <source>Tonkurve des Grünkanals.</source>
        <translation>Tone curve of the green channel.</translation>
    </message>
    <message>
        <source>Tonkurve des Rotkanals.</source>
        <translation>Tone curve of the red channel.</translation>
    </message>
    <message>
        <source>Tonkurve: ordnet jedem Eingangswert einen Ausgangswert zu.</source>
        <translation>Tone curve: maps each input value to an output value.</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barrel</translation>
    </message>
    <message>
        <source>Tonung</source>
        <translation>Toning</translation>
    </message>
    <message>
        <source>Tonwerte justieren</source>
        <translation>Adjust tonal values</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Trapez</source>
        <translation>Keystone</translation>
    </message>
    <message>
        <source>Trapez entzerren</source>
        <translation>Correct keystone</translation>
    </message>
    <message>
        <source>Trapezverzerrung zwischen linkem und rechtem Rand.</source>
        <translation>Keystone distortion between the left and right edges.</translation>
    </message>
    <message>
        <source>Trapezverzerrung zwischen oberem und unterem Rand.</source>
        <translation>Keystone distortion between the top and bottom edges.</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Twist</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Umranden</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>Unruhe</source>
        <translation>Turbulence</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Unter Wasser</source>
        <translation>Underwater</translation>
    </message>
    <message>
        <source>Variante</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation>Veiling glare</translation>
    </message>
    <message>
        <source>Verdrehung, die nach außen zunimmt.</source>
        <translation>Twist that increases outwards.</translation>
    </message>
    <message>
        <source>Verflüssigen</source>
        <translation>Liquify</translation>
    </message>
    <message>
        <source>Vergrößert das Ergebnis, damit keine leeren Ränder entstehen.</source>
        <translation>Enlarges the result so that no empty borders appear.</translation>
    </message>
    <message>
        <source>Vergrößerung der Mandelbrotmenge.</source>
        <translation>Magnification of the Mandelbrot set.</translation>
    </message>
    <message>
        <source>Vergrößerung.</source>
        <translation>Magnification.</translation>
    </message>
    <message>
        <source>Verschiebt den Schwarzpunkt.</source>
        <translation>Shifts the black point.</translation>
    </message>
    <message>
        <source>Verschiebt den Weißpunkt.</source>
        <translation>Shifts the white point.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben von kühl nach warm.</source>
        <translation>Shifts the colours from cool to warm.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Cyan und Rot.</source>
        <translation>Shifts the colours between cyan and red.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Gelb und Blau.</source>
        <translation>Shifts the colours between yellow and blue.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Magenta und Grün.</source>
        <translation>Shifts the colours between magenta and green.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben.</source>
        <translation>Shifts the colours.</translation>
    </message>
    <message>
        <source>Verschiebung des Blaukanals.</source>
        <translation>Shift of the blue channel.</translation>
    </message>
    <message>
        <source>Verschiebung des Grünkanals.</source>
        <translation>Shift of the green channel.</translation>
    </message>
    <message>
        <source>Verschiebung des Rotkanals.</source>
        <translation>Shift of the red channel.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Verwirbeln</source>
        <translation>Swirl</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignetting</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Violet share</translation>
    </message>
    <message>
        <source>Wachsbild</source>
        <translation>Wax picture</translation>
    </message>
    <message>
        <source>Wahl der Textur, die der Effekt verwendet.</source>
        <translation>Choice of the texture the effect uses.</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Warp</translation>
    </message>
    <message>
        <source>Wassertiefe</source>
        <translation>Water depth</translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation>Wave distortion</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Soft details</translation>
    </message>
    <message>
        <source>Weiche Kontur</source>
        <translation>Soft contour</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Soft contrast</translation>
    </message>
    <message>
        <source>Weiches Leuchten heller Bildteile.</source>
        <translation>Soft glow of bright parts of the image.</translation>
    </message>
    <message>
        <source>Weiches Leuchten um das Licht.</source>
        <translation>Soft glow around the light.</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Soft relief</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Softness</translation>
    </message>
    <message>
        <source>Weichheit des Leuchtens.</source>
        <translation>Softness of the glow.</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Weichzeichnung der Textur vor dem Einprägen.</source>
        <translation>Blurring of the texture before embossing.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>White correction</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>Weißpunkt des Blaukanals.</source>
        <translation>White point of the blue channel.</translation>
    </message>
    <message>
        <source>Weißpunkt des Grünkanals.</source>
        <translation>White point of the green channel.</translation>
    </message>
    <message>
        <source>Weißpunkt des Rotkanals.</source>
        <translation>White point of the red channel.</translation>
    </message>
    <message>
        <source>Wellenreflektion</source>
        <translation>Wave reflection</translation>
    </message>
    <message>
        <source>Wie die Tonung in den Lichtern wirkt.</source>
        <translation>How the toning works in the highlights.</translation>
    </message>
    <message>
        <source>Wie die Tonung in den Schatten wirkt.</source>
        <translation>How the toning works in the shadows.</translation>
    </message>
    <message>
        <source>Wie durchscheinend die Würfel sind.</source>
        <translation>How translucent the cubes are.</translation>
    </message>
    <message>
        <source>Wie durchsichtig die Tropfen sind.</source>
        <translation>How transparent the drops are.</translation>
    </message>
    <message>
        <source>Wie eng der Rauch zusammenhält.</source>
        <translation>How closely the smoke holds together.</translation>
    </message>
    <message>
        <source>Wie eng die Blasen um die Position entstehen.</source>
        <translation>How closely around the position the bubbles appear.</translation>
    </message>
    <message>
        <source>Wie eng die Flammen zusammenhalten.</source>
        <translation>How closely the flames hold together.</translation>
    </message>
    <message>
        <source>Wie eng die Spuren beieinander bleiben.</source>
        <translation>How closely the trails stay together.</translation>
    </message>
    <message>
        <source>Wie entschieden Farbsäume entfernt werden.</source>
        <translation>How decisively colour fringes are removed.</translation>
    </message>
    <message>
        <source>Wie flach das Spiegelbild gestaucht wird.</source>
        <translation>How flat the reflection is squashed.</translation>
    </message>
    <message>
        <source>Wie genau ein Bildpunkt der gewählten Farbe gleichen muss.</source>
        <translation>How closely a pixel must match the chosen colour.</translation>
    </message>
    <message>
        <source>Wie hell blaue Töne im Graustufenbild erscheinen.</source>
        <translation>How bright blue tones appear in the greyscale image.</translation>
    </message>
    <message>
        <source>Wie hell cyanfarbene Töne im Graustufenbild erscheinen.</source>
        <translation>How bright cyan tones appear in the greyscale image.</translation>
    </message>
    <message>
        <source>Wie hell gelbe Töne im Graustufenbild erscheinen.</source>
        <translation>How bright yellow tones appear in the greyscale image.</translation>
    </message>
    <message>
        <source>Wie hell grüne Töne im Graustufenbild erscheinen.</source>
        <translation>How bright green tones appear in the greyscale image.</translation>
    </message>
    <message>
        <source>Wie hell rote Töne im Graustufenbild erscheinen.</source>
        <translation>How bright red tones appear in the greyscale image.</translation>
    </message>
    <message>
        <source>Wie hell violette Töne im Graustufenbild erscheinen.</source>
        <translation>How bright violet tones appear in the greyscale image.</translation>
    </message>
    <message>
        <source>Wie kräftig der Effekt wirkt.</source>
        <translation>How strongly the effect works.</translation>
    </message>
    <message>
        <source>Wie oft die Entrauschung wiederholt wird.</source>
        <translation>How often the noise reduction is repeated.</translation>
    </message>
    <message>
        <source>Wie oft die Farbkanäle angeglichen werden.</source>
        <translation>How often the colour channels are matched.</translation>
    </message>
    <message>
        <source>Wie oft die Glättung wiederholt wird.</source>
        <translation>How often the smoothing is repeated.</translation>
    </message>
    <message>
        <source>Wie oft die Lücken gefüllt werden.</source>
        <translation>How often the gaps are filled.</translation>
    </message>
    <message>
        <source>Wie oft sich der Blitz verzweigt.</source>
        <translation>How often the lightning branches.</translation>
    </message>
    <message>
        <source>Wie plastisch die Textur in das Bild geprägt wird.</source>
        <translation>How three-dimensionally the texture is embossed into the image.</translation>
    </message>
    <message>
        <source>Wie rot ein Bildpunkt sein muss, damit er korrigiert wird.</source>
        <translation>How red a pixel must be for it to be corrected.</translation>
    </message>
    <message>
        <source>Wie scharf der Himmel vom Vordergrund getrennt wird.</source>
        <translation>How sharply the sky is separated from the foreground.</translation>
    </message>
    <message>
        <source>Wie schnell die Farbe mit dem Abstand zur Linie zunimmt.</source>
        <translation>How quickly the colour grows with the distance from the line.</translation>
    </message>
    <message>
        <source>Wie schnell die Farben mit der Helligkeit wechseln.</source>
        <translation>How quickly the colours change with brightness.</translation>
    </message>
    <message>
        <source>Wie stark Details betont werden.</source>
        <translation>How strongly details are emphasised.</translation>
    </message>
    <message>
        <source>Wie stark das Bild unter dem Leuchten abgedunkelt wird.</source>
        <translation>How strongly the image is darkened beneath the glow.</translation>
    </message>
    <message>
        <source>Wie stark das Bild zu Weiß gebleicht wird.</source>
        <translation>How strongly the image is bleached towards white.</translation>
    </message>
    <message>
        <source>Wie stark das Bild zusätzlich entfärbt wird.</source>
        <translation>How strongly the image is additionally desaturated.</translation>
    </message>
    <message>
        <source>Wie stark das Bild zusätzlich gebleicht wird.</source>
        <translation>How strongly the image is additionally bleached.</translation>
    </message>
    <message>
        <source>Wie stark das Glas das Bild versetzt.</source>
        <translation>How strongly the glass displaces the image.</translation>
    </message>
    <message>
        <source>Wie stark das Relief zur Farbe hin getönt wird.</source>
        <translation>How strongly the relief is toned towards the colour.</translation>
    </message>
    <message>
        <source>Wie stark der Blaukanal geglättet wird.</source>
        <translation>How strongly the blue channel is smoothed.</translation>
    </message>
    <message>
        <source>Wie stark der Effekt das Bild verändert.</source>
        <translation>How strongly the effect changes the image.</translation>
    </message>
    <message>
        <source>Wie stark der Grünkanal geglättet wird.</source>
        <translation>How strongly the green channel is smoothed.</translation>
    </message>
    <message>
        <source>Wie stark der Rotkanal geglättet wird.</source>
        <translation>How strongly the red channel is smoothed.</translation>
    </message>
    <message>
        <source>Wie stark der Vorhang wogt.</source>
        <translation>How strongly the curtain ripples.</translation>
    </message>
    <message>
        <source>Wie stark die Farbsäume nach außen wachsen.</source>
        <translation>How strongly the colour fringes grow outwards.</translation>
    </message>
    <message>
        <source>Wie stark die Flächen solarisiert werden.</source>
        <translation>How strongly the areas are solarised.</translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Grün und Blau gemischt werden.</source>
        <translation>How strongly the green and blue channels are mixed.</translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Rot und Blau gemischt werden.</source>
        <translation>How strongly the red and blue channels are mixed.</translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Rot und Grün gemischt werden.</source>
        <translation>How strongly the red and green channels are mixed.</translation>
    </message>
    <message>
        <source>Wie stark die Mitte aufgebläht wird.</source>
        <translation>How strongly the centre is inflated.</translation>
    </message>
    <message>
        <source>Wie stark die Nebeltextur sichtbar ist.</source>
        <translation>How visible the fog texture is.</translation>
    </message>
    <message>
        <source>Wie stark die Pfade zusammenlaufen.</source>
        <translation>How strongly the paths converge.</translation>
    </message>
    <message>
        <source>Wie stark die Steine zur Farbe ihres Bildteils getönt werden.</source>
        <translation>How strongly the tiles are toned towards the colour of their part of the image.</translation>
    </message>
    <message>
        <source>Wie stark die Strahlen schwingen.</source>
        <translation>How strongly the rays oscillate.</translation>
    </message>
    <message>
        <source>Wie stark die Strahlen zur Mitte gezogen werden.</source>
        <translation>How strongly the rays are pulled towards the centre.</translation>
    </message>
    <message>
        <source>Wie stark helle Bereiche zusammengedrückt werden, damit Lichter Zeichnung behalten.</source>
        <translation>How strongly bright areas are compressed so that highlights keep their detail.</translation>
    </message>
    <message>
        <source>Wie stark helle Bildteile in den Spuren leuchten.</source>
        <translation>How strongly bright parts of the image glow in the trails.</translation>
    </message>
    <message>
        <source>Wie stark helle Bildteile in der Bewegung leuchten.</source>
        <translation>How strongly bright parts of the image glow in the motion.</translation>
    </message>
    <message>
        <source>Wie stark helle Lichter in der Unschärfe leuchten.</source>
        <translation>How strongly bright lights glow in the blur.</translation>
    </message>
    <message>
        <source>Wie unruhig der Blitz verläuft.</source>
        <translation>How restlessly the lightning runs.</translation>
    </message>
    <message>
        <source>Wie unruhig die Spuren verlaufen.</source>
        <translation>How restlessly the trails run.</translation>
    </message>
    <message>
        <source>Wie viel vom Bild in den Kugeln sichtbar bleibt.</source>
        <translation>How much of the image stays visible in the balls.</translation>
    </message>
    <message>
        <source>Wie viele Elemente der Effekt verteilt.</source>
        <translation>How many elements the effect scatters.</translation>
    </message>
    <message>
        <source>Wie viele Kanten gezeichnet werden.</source>
        <translation>How many edges are drawn.</translation>
    </message>
    <message>
        <source>Wie viele Konturen als Kanten gelten.</source>
        <translation>How many contours count as edges.</translation>
    </message>
    <message>
        <source>Wie weich das Leuchten ausläuft.</source>
        <translation>How softly the glow fades out.</translation>
    </message>
    <message>
        <source>Wie weich die Zwischenschritte des Effekts ausgeglichen werden.</source>
        <translation>How softly the effect&apos;s intermediate steps are evened out.</translation>
    </message>
    <message>
        <source>Wie weit der Blaukanal automatisch gespreizt wird.</source>
        <translation>How far the blue channel is stretched automatically.</translation>
    </message>
    <message>
        <source>Wie weit der Blitz reicht.</source>
        <translation>How far the lightning reaches.</translation>
    </message>
    <message>
        <source>Wie weit der Grünkanal automatisch gespreizt wird.</source>
        <translation>How far the green channel is stretched automatically.</translation>
    </message>
    <message>
        <source>Wie weit der Rotkanal automatisch gespreizt wird.</source>
        <translation>How far the red channel is stretched automatically.</translation>
    </message>
    <message>
        <source>Wie weit die Bildpunkte verstreut werden.</source>
        <translation>How far the pixels are scattered.</translation>
    </message>
    <message>
        <source>Wie weiß die Kreide ist.</source>
        <translation>How white the chalk is.</translation>
    </message>
    <message>
        <source>Wie ähnlich Farben sein müssen, um eine Fläche zu bilden.</source>
        <translation>How similar colours must be to form an area.</translation>
    </message>
    <message>
        <source>Wie ähnlich Helligkeiten sein müssen, um eine Fläche zu bilden.</source>
        <translation>How similar brightness values must be to form an area.</translation>
    </message>
    <message>
        <source>Wie ähnliche Nachbarflächen verschmolzen werden.</source>
        <translation>How similar neighbouring areas are merged.</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Wirbel</source>
        <translation>Swirls</translation>
    </message>
    <message>
        <source>Wo der Bogen links endet.</source>
        <translation>Where the arc ends on the left.</translation>
    </message>
    <message>
        <source>Wo der Bogen rechts endet.</source>
        <translation>Where the arc ends on the right.</translation>
    </message>
    <message>
        <source>Würfel</source>
        <translation>Cubes</translation>
    </message>
    <message>
        <source>Zahl der Bildausschnitte je Achse, aus denen Steine geschnitten werden.</source>
        <translation>Number of image crops per axis from which tiles are cut.</translation>
    </message>
    <message>
        <source>Zahl der Blasen.</source>
        <translation>Number of bubbles.</translation>
    </message>
    <message>
        <source>Zahl der Durchgänge.</source>
        <translation>Number of passes.</translation>
    </message>
    <message>
        <source>Zahl der Farbstufen.</source>
        <translation>Number of colour levels.</translation>
    </message>
    <message>
        <source>Zahl der Flocken.</source>
        <translation>Number of flakes.</translation>
    </message>
    <message>
        <source>Zahl der Helligkeitsstufen.</source>
        <translation>Number of brightness levels.</translation>
    </message>
    <message>
        <source>Zahl der Kacheln je Seite.</source>
        <translation>Number of tiles per side.</translation>
    </message>
    <message>
        <source>Zahl der Pinselschichten.</source>
        <translation>Number of brush layers.</translation>
    </message>
    <message>
        <source>Zahl der Spiegelungen.</source>
        <translation>Number of reflections.</translation>
    </message>
    <message>
        <source>Zahl der Sterne.</source>
        <translation>Number of stars.</translation>
    </message>
    <message>
        <source>Zahl der Strahlen.</source>
        <translation>Number of rays.</translation>
    </message>
    <message>
        <source>Zahl der Striche.</source>
        <translation>Number of strokes.</translation>
    </message>
    <message>
        <source>Zahl der Tropfen.</source>
        <translation>Number of drops.</translation>
    </message>
    <message>
        <source>Zahl der Wellen in der Senkrechten.</source>
        <translation>Number of waves vertically.</translation>
    </message>
    <message>
        <source>Zahl der Wellen in der Waagerechten.</source>
        <translation>Number of waves horizontally.</translation>
    </message>
    <message>
        <source>Zahl der weichgezeichneten Lichtschichten.</source>
        <translation>Number of blurred light layers.</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Expose the centre</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Zusätzliche Verdrehung, die nach außen zunimmt.</source>
        <translation>Additional twist that increases outwards.</translation>
    </message>
    <message>
        <source>abstoßen</source>
        <translation>repel</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>all</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>anziehen</source>
        <translation>attract</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>Automatic black/white point</translation>
    </message>
    <message>
        <source>automatischer lokaler Weißabgleich</source>
        <translation>Automatic local white balance</translation>
    </message>
    <message>
        <source>bleichen</source>
        <translation>bleach</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>wide</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>Correct chromatic aberrations</translation>
    </message>
    <message>
        <source>doppelt</source>
        <translation>double</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>dunkle Lichter</source>
        <translation>Dark highlights</translation>
    </message>
    <message>
        <source>dunkle Mitteltöne</source>
        <translation>Dark midtones</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>darker</translation>
    </message>
    <message>
        <source>eckig</source>
        <translation>square</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>coloured</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fine</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>flat</translation>
    </message>
    <message>
        <source>genau</source>
        <translation>precise</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>Directional blur</translation>
    </message>
    <message>
        <source>gewogene Farbkanäle</source>
        <translation>Weighted colour channels</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>Weighted black/white point</translation>
    </message>
    <message>
        <source>graue Tinte</source>
        <translation>Grey ink</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>coarse</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation>halved</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>light</translation>
    </message>
    <message>
        <source>helle Lichter</source>
        <translation>Bright highlights</translation>
    </message>
    <message>
        <source>helle Mitteltöne</source>
        <translation>Light midtones</translation>
    </message>
    <message>
        <source>helle Schatten</source>
        <translation>Light shadows</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>brighter</translation>
    </message>
    <message>
        <source>hin</source>
        <translation>towards</translation>
    </message>
    <message>
        <source>horizontal Amplitude</source>
        <translation>Horizontal amplitude</translation>
    </message>
    <message>
        <source>horizontal Frequenz</source>
        <translation>Horizontal frequency</translation>
    </message>
    <message>
        <source>idx1</source>
        <translation>idx1</translation>
    </message>
    <message>
        <source>idx7</source>
        <translation>idx7</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>cold</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>Edge-preserving blur</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>short</translation>
    </message>
    <message>
        <source>künstlerischer Kantenverstärker</source>
        <translation>Artistic edge enhancer</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>long</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>links drehen</source>
        <translation>rotate left</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>manueller RGB-Punkt</source>
        <translation>Manual RGB point</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>Manual black/white point</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>Manual white balance</translation>
    </message>
    <message>
        <source>mehr</source>
        <translation>more</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>top</translation>
    </message>
    <message>
        <source>original</source>
        <translation>original</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>rechts drehen</source>
        <translation>rotate right</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>round</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>narrow</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>deep</translation>
    </message>
    <message>
        <source>tiefe Schatten</source>
        <translation>Deep shadows</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>bottom</translation>
    </message>
    <message>
        <source>vertikal Amplitude</source>
        <translation>Vertical amplitude</translation>
    </message>
    <message>
        <source>vertikal Frequenz</source>
        <translation>Vertical frequency</translation>
    </message>
    <message>
        <source>viele</source>
        <translation>many</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>weg</source>
        <translation>away</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>white</translation>
    </message>
    <message>
        <source>wenige</source>
        <translation>few</translation>
    </message>
    <message>
        <source>weniger</source>
        <translation>less</translation>
    </message>
    <message>
        <source>zunehmend</source>
        <translation>waxing</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Übergang zwischen scharfem und weichem Ergebnis.</source>
        <translation>Transition between a sharp and a soft result.</translation>
    </message>
    <message>
        <source>‰</source>
        <translation>‰</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian</source>
        <translation>Replaces each pixel by the median of its neighbours. Removes salt-and-pepper noise and single outliers without blurring edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMfattal</source>
        <translation>Local tone mapping that measures each pixel against the mean of its surroundings and compresses less where the surroundings vary strongly. Brings out highlights and shadows while keeping detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame</source>
        <translation>Shrinks the subject around a centre and fills the border with black. Makes room for frames and captions.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddGrain</source>
        <translation>Adds film grain with adjustable strength and coarseness. For an analogue look or to hide banding.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector</source>
        <translation>Lights the picture as with a reflector from a chosen direction and colour. Brightens faces and subjects selectively.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustHSL</source>
        <translation>Changes hue, saturation and exposure only for a chosen hue, within a tolerance. For correcting a single colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance</source>
        <translation>Lightens or darkens eight tonal ranges, from deep shadows to bright highlights, one by one. For fine corrections of single brightness levels.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles</source>
        <translation>Makes air bubbles rise from a chosen spot. For underwater pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirbag</source>
        <translation>Bulges the picture outwards or inwards around a chosen spot. For fisheye and inflation effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance</source>
        <translation>Amplifies detail against the smoothed mean of the surroundings so strongly that a painted, graphic look results. For artistic HDR pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection</source>
        <translation>Corrects the white and black parts in cyan, magenta and yellow separately. For subtle colour casts in highlights and shadows.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma</source>
        <translation>Pulls back overly strong colour channels while keeping the brightness. Calms garish, oversaturated colours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBasicTools</source>
        <translation>The basic controls brightness, contrast and gamma in one step. For quick general corrections.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite</source>
        <translation>Turns the picture into pure black and white, judged against the brightness of the surroundings. For graphic effects and line art.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass</source>
        <translation>Imitates film bleach bypass: more contrast, less colour, a silvery look. For a hard, cool cinema look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehBlur</source>
        <translation>Softens the picture with the blur of a fast lens, with shaped points of light. For a soft, professional bokeh.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight</source>
        <translation>Turns only the highlights into shaped bokeh discs. For sparkling points of light, in night shots for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBorder</source>
        <translation>Lays a single-colour frame around the picture, with square or rounded inner corners. For presentation and print.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble</source>
        <translation>Covers the picture with a raster of shaded spheres, larger in bright cells. For graphic raster effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64</source>
        <translation>Shows the picture in coarse cells with the 16-colour palette of old home computers. For retro and pixel-art effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCenterLight</source>
        <translation>Makes the centre and the edges lighter or darker separately, with adjustable shape and position. Puts the main subject in the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint</source>
        <translation>Draws the picture in chalk on a coloured board. For blackboard pictures and hand-drawn looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth</source>
        <translation>Softens red, green and blue by different amounts. Reduces noise in single channels, such as the blue channel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration</source>
        <translation>Turns coloured fringes at edges caused by the lens grey. Removes purple and green fringes along high-contrast edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticMove</source>
        <translation>Scales red, green and blue separately about the centre. Corrects colour fringes towards the edges or creates them on purpose as an effect.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorBalance</source>
        <translation>Shifts the colours between cyan and red, magenta and green, and yellow and blue. For colour casts and warm or cool moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds</source>
        <translation>Removes blotchy colour noise by evening out colours in calm areas. For colour clouds in shadows and flat areas.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast</source>
        <translation>Raises the contrast of each colour channel against its surroundings. Gives the colours more depth and separation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance</source>
        <translation>Like the edge enhancer, but acts only on a chosen hue. Stresses structure only in the sky or the foliage, for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange</source>
        <translation>Mixes the colour channels with each other: red with green, red with blue, green with blue. For unusual colour looks and false colours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter</source>
        <translation>Acts like a colour filter in front of the lens, with adjustable strength and desaturation. For coloured moods and toned black-and-white pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorGradation</source>
        <translation>A tone curve of its own for each colour channel. For precise colour corrections and colour looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorIntensity</source>
        <translation>Raises or lowers the saturation with a curve that keeps the sum of the colour channels. Livens up dull colours or tames overly strong ones.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow</source>
        <translation>Tints highlights and shadows separately. For split toning, such as warm highlights and cool shadows.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix</source>
        <translation>Mixes a chosen hue into the whole picture. For colour moods such as warm evening light or cool blue.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPalette</source>
        <translation>Raises or lowers the saturation of eight colours separately, from red to magenta. For targeted corrections of single colour ranges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint</source>
        <translation>Turns the picture into a coloured-pencil drawing. For colourful, sketch-like pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth</source>
        <translation>Softens only areas of a chosen hue. Smooths only the sky or skin tones, for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSolarize</source>
        <translation>Folds the brightness back so that bright areas partly reverse, keeping hue and saturation. Imitates darkroom solarisation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTemperature</source>
        <translation>Makes the picture warmer or cooler. Compensates the colour temperature of the light or sets a mood.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint</source>
        <translation>Bleaches the picture towards white, flatter and lighter. For a faded, delicate look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint</source>
        <translation>Turns the picture into a comic with outlines and flat colour levels. For cartoon and comic looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify</source>
        <translation>Builds the picture from staggered, shaded cubes in its colours. For graphic 3D patterns.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime</source>
        <translation>Changes light and colour as if the picture were taken at another time of day. From dawn to evening mood.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage</source>
        <translation>Averages each pixel with its neighbours. A fast, simple noise filter for slightly noisy pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding</source>
        <translation>Softens stripes and bands in gradients with an edge-preserving colour average. For skies and soft transitions.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor</source>
        <translation>Replaces each pixel&apos;s colour with the edge-preserving mean colour of its surroundings at the same brightness. Removes colour noise without losing sharpness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten</source>
        <translation>Smooths areas that are calm in brightness and leaves structures alone. For skin, sky and walls.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill</source>
        <translation>Replaces pixels that differ from their neighbours by more than the threshold, in several passes. Removes hot pixels, scratches and outliers.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD</source>
        <translation>Reduces noise in each colour channel by averaging similar patches of the surroundings. Thorough removal of colour noise with detail kept.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative</source>
        <translation>Applies the variance and min-max noise reduction several times in a row. For heavily noisy pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD</source>
        <translation>Reduces brightness noise by averaging similar patches of the surroundings. Thoroughly removes luminance noise while keeping structures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD</source>
        <translation>Like luminance noise reduction (HD), in several passes. Removes stubborn luminance noise too.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD</source>
        <translation>Like luminance noise reduction (HD) with a larger search area. For heavily noisy pictures, but slower.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMinMax</source>
        <translation>Pulls single pixels that are too bright or too dark towards the mean of their neighbours. Removes fine speckle noise.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover</source>
        <translation>Brings back the brightness from before noise reduction where the picture is strongly structured. Restores detail that a noise filter blurred.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance</source>
        <translation>Averages only where the surroundings vary little and spares edges. A balanced noise filter for most pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate</source>
        <translation>Makes bright areas grow and dark ones shrink. Removes small dark specks and strengthens highlights.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirBlur</source>
        <translation>Blurs along the drawn direction, with adjustable glow. Gives the impression of movement and speed.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen</source>
        <translation>Reduces motion blur in the set direction. For slightly shaken shots.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDissolve</source>
        <translation>Scatters the pixels randomly by a few pixels. Makes the picture look dissolved or speckled.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDitherFS</source>
        <translation>Reduces the tone levels with Floyd-Steinberg error diffusion. Avoids visible steps and gives a finely screened look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler</source>
        <translation>Averages each pixel with neighbours of similar brightness, like an echo. Smooths softly while keeping edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDynamicLuminance</source>
        <translation>Raises dark areas and compresses bright ones, depending on the picture&apos;s brightness. Brings out detail in shadows and highlights at once.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance</source>
        <translation>Amplifies brightness differences to the neighbours, separately for coarse and fine detail. Gives structures and edges more strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode</source>
        <translation>Makes dark areas grow and bright ones shrink. Removes small bright specks and strengthens dark lines.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFaultExposure</source>
        <translation>Imitates light leaks and faulty exposure on film. For the chance charm of analogue photos.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire</source>
        <translation>Makes flames rise from the high-contrast structures of the picture, with adjustable wind and heat. For fiery effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags</source>
        <translation>Lays a national flag over the picture or multiplies it in. For fan and travel pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash</source>
        <translation>Draws a branching lightning bolt with a glowing aura into the picture. For thunderstorm moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian</source>
        <translation>Smears the picture along its contours with an upward drift. Makes it look liquefied or melting.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus</source>
        <translation>Keeps an area around the centre sharp and softens more and more towards the outside. Draws the eye to the subject.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik</source>
        <translation>Builds the picture from small cut-outs of itself. For mosaic pictures from one photo.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor</source>
        <translation>Changes the gamma of each colour channel separately. Shifts the colours of the midtones, against a colour cast for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussAura</source>
        <translation>Screens a soft blur over a darkened copy of the picture and stretches the tones. For a glowing, dreamy aura.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussSmooth</source>
        <translation>Softens the whole picture evenly. For backgrounds, blur and as a base for other looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct</source>
        <translation>Shows the picture as if seen through a textured pane of glass, with refraction and a light source. For frosted-glass and shower-screen effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradationLagrange</source>
        <translation>Freely shaped tone curve through control points. Controls the brightness and contrast of each tonal range precisely.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen</source>
        <translation>Sharpens only at edges, steered by the brightness gradient, and keeps flat areas calm. Sharpens without raising noise.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften</source>
        <translation>Smooths only flat areas and leaves edges untouched, steered by the brightness gradient. Reduces noise in flat areas without blurring contours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGreyscale</source>
        <translation>Converts to greyscale and sets how bright each colour becomes. Like colour filters in black-and-white photography.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen</source>
        <translation>Sharpens the brightness against the mean of similar patches. Clear detail without colour fringes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen</source>
        <translation>Sharpens each colour channel against the mean of similar patches. Thorough sharpening without hard halos.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL</source>
        <translation>Shifts the hue, saturation and exposure of the whole picture. For basic colour corrections.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv</source>
        <translation>Lays a Halloween motif over the picture or multiplies it in. For greeting cards and holiday pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHalftone</source>
        <translation>Breaks the picture into a dot screen as in newspaper printing. For graphic retro effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching</source>
        <translation>Redraws the picture from many short slanted strokes in its own colours. For an etching or hatching look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize</source>
        <translation>Spreads the brightness values more evenly over the tonal range. Strongly raises the contrast of dull pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHorizon</source>
        <translation>Rotates the picture in minutes of arc and zooms until the horizon is level. For landscapes and seascapes taken askew.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueExpose</source>
        <translation>Lightens or darkens six colour ranges separately. Darkens a blue sky or lightens green foliage, for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueShift</source>
        <translation>Shifts the hue of six colour ranges separately. Makes foliage more yellow or the sky more turquoise, for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageBloom</source>
        <translation>Makes bright areas glow softly, with adjustable colour temperature. For a radiant, dreamy look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth</source>
        <translation>Softens while keeping edges sharp. For smooth skin and calm areas with clear contours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity</source>
        <translation>Turns only the colours near a chosen hue grey and keeps the others. The reverse of Sin City.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKaleidoskop</source>
        <translation>Mirrors the picture around a centre as in a kaleidoscope. For symmetric patterns and ornaments.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian</source>
        <translation>Sends streaks of light along the contours from high-contrast spots. For a glowing, energetic aura.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensCorrection</source>
        <translation>Corrects barrel and pincushion distortion of the lens. Makes bent lines straight again.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare</source>
        <translation>Adds lens flare along the line from a light source through the centre. For backlit and sunny moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensGlow</source>
        <translation>Adds a glow with rays at a light source. For radiant suns and lamps.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder</source>
        <translation>Lays a frame of light with an aura over the picture, with adjustable colour and shape. For glowing, dreamy edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint</source>
        <translation>Makes the edges of the picture glow in their own colours. Looks drawn with light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow</source>
        <translation>Clips and corrects highlights and shadows separately. Recovers blown highlights and opens up blocked shadows.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner</source>
        <translation>Reads the brightness as a relief and relights it from a freely placed direction. Models shapes and sets light accents.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour</source>
        <translation>Stresses contours by raising the brightness differences at edges. Makes outlines and structures clearer.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContrast</source>
        <translation>Raises the contrast between each pixel and its surroundings. Gives dull pictures more depth and clarity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance</source>
        <translation>Evens out colour casts area by area automatically. For scenes with mixed light, such as daylight and artificial light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet</source>
        <translation>Pulls the picture together around a centre or pushes it apart. For playful distortions.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot</source>
        <translation>Draws the Mandelbrot set as a coloured fractal into the picture. For abstract backgrounds and artwork.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint</source>
        <translation>Sets the black and white points for red, green and blue separately. Corrects colour casts in shadows and highlights.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon</source>
        <translation>Adds a moon with adjustable size, phase and position, with a glow. For night and twilight pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv</source>
        <translation>Lays a football motif over the picture or multiplies it in. For fan and sports pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNegative</source>
        <translation>Inverts brightness and colours. For negative effects or as a step in converting scanned negatives.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight</source>
        <translation>Makes areas near a hue glow like neon tubes over a darkened picture. For night and city looks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild</source>
        <translation>Breaks the picture into patches of colour and embosses them as a lit relief. Looks like a thickly painted oil painting.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint</source>
        <translation>Smooths the picture into colour patches and keeps the edges between them. For a simple painting look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend</source>
        <translation>Blends the unprocessed picture back in. Weakens all earlier effects together.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOrnament</source>
        <translation>Draws a mirror-symmetric ornament of wavy rays in one colour over the picture. For decorative motifs and cards.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush</source>
        <translation>Repaints the picture in layers of textured brush strokes, optionally with relief. For a hand-painted look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting</source>
        <translation>Breaks the picture into patches of colour, each in its mean colour. Looks painted with a broad brush.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint</source>
        <translation>Turns the picture into a pencil drawing of grey lines. For sketch-like portraits and architecture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPerspective</source>
        <translation>Corrects converging lines horizontally and vertically. Straightens buildings and architecture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics</source>
        <translation>Embosses the picture as a relief with glossy highlights as if under film. For a shiny, sculpted look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPointilize</source>
        <translation>Lets strong colour spots grow into patches. Gives abstract, painterly pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight</source>
        <translation>Lays an aurora curtain along a chosen line into the sky. For night landscapes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolfilter</source>
        <translation>Imitates a polarising filter: more clarity and contrast, subdued highlights and an adjustable light colour. For landscapes and skies.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize</source>
        <translation>Breaks the picture into triangles and polygons along its edges, each in one colour. For a modern low-poly look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart</source>
        <translation>Repeats the picture in tiles, each posterised in its own hue. For pop-art portraits.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPosterize</source>
        <translation>Reduces the brightness to a few levels. Gives a bold, graphic poster look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho</source>
        <translation>Turns the hue with the brightness. Gives loud, psychedelic rainbow colours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRadialBlur</source>
        <translation>Blurs in circles around the centre of the picture. Gives the impression of a spinning movement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain</source>
        <translation>Draws slanted rain streaks over the picture. For rainy moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes</source>
        <translation>Removes red eyes caused by the flash. Best restricted to the area of the eyes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection</source>
        <translation>Mirrors the picture below a horizon as on a water surface. For lake and shore moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen</source>
        <translation>Adds a rainbow with adjustable size, width and position. For landscapes after the rain.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts</source>
        <translation>Smooths flat areas and spreads the remaining steps with fine dithering. Removes JPEG block artefacts and banding in gradients.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRotate</source>
        <translation>Rotates, twists and zooms the picture around a chosen centre. For tilted compositions and swirl effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSepia</source>
        <translation>Tones the picture in warm brown like an old print, with adjustable hue. For nostalgic pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSharpen</source>
        <translation>Sharpens the picture by raising the differences to neighbouring pixels. For crisper detail after downsizing or a soft shot.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity</source>
        <translation>Keeps only colours near a chosen hue and turns the rest into contrasty grey. For the colour-key look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSkySmooth</source>
        <translation>Reduces noise only in areas of the sky&apos;s colour. Smooths a grainy sky and keeps the subject sharp.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke</source>
        <translation>Makes smoke rise from the structures of the picture, with adjustable density, wind and swirls. For mystical moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow</source>
        <translation>Lets snowflakes fall over the picture, with adjustable density and size. For wintry moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles</source>
        <translation>Makes iridescent soap bubbles rise from a chosen spot. For playful, summery pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftBorderlight</source>
        <translation>Spreads soft light along the four edges of the picture, each one adjustable. Gently lightens or darkens the edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour</source>
        <translation>Stresses contours softly against a smoothed version of the picture. For gently standing-out outlines.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContrast</source>
        <translation>Raises the contrast against a softened version of the picture. Gives softer transitions than local contrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftDetail</source>
        <translation>Brings out fine detail against a softened version of the picture. For more detail without hard edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian</source>
        <translation>Softens along the contours of the picture. Gives a flowing, painterly softness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRGBContrast</source>
        <translation>Overlays each colour channel with its softened version. Gives an intense glow with strong colours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRelief</source>
        <translation>Embosses the picture as a soft relief, optionally colour-toned. For a subtle three-dimensional effect.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars</source>
        <translation>Places a starry sky above a horizon. For night pictures and evening skies.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth</source>
        <translation>Lays a fabric texture over the picture as a relief. Makes the picture look printed on cloth.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack</source>
        <translation>Lays a texture of cracks over the picture. For an aged look like cracked paint or old plaster.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDouble</source>
        <translation>Blends a second picture over the photo as in a double exposure. For dreamlike, artistic overlays.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDust</source>
        <translation>Scatters dust specks and lint over the picture, with adjustable density and size. For the look of old prints and film.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFilmframe</source>
        <translation>Lays a film frame, such as a 35 mm or instant-photo border, over the picture. For an analogue presentation look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework</source>
        <translation>Adds a firework with adjustable size, colour and position to the picture. For festive night shots.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow</source>
        <translation>Places a turned and scaled glow at a chosen spot. For glowing accents such as suns or lamps.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLight</source>
        <translation>Lays a light texture in a chosen hue over the whole picture. For incoming light, light patches and atmospheric lighting.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen</source>
        <translation>Lays a linen texture over the picture. Makes it look printed or painted on canvas.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal</source>
        <translation>Lays a metal texture with an adjustable light source over the picture. Makes it look embossed on sheet metal.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePaper</source>
        <translation>Lays a tinted paper texture over the picture. For the impression of a print on handmade paper.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureProjection</source>
        <translation>Projects the picture into a room as if by a projector, with adjustable perspective and mirroring. For staged scenes and presentation motifs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle</source>
        <translation>Cuts the picture visually into jigsaw pieces with lit edges. For playful collages and greeting cards.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot</source>
        <translation>Adds a spotlight at a chosen spot. Puts a subject dramatically in the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureStone</source>
        <translation>Lays a stone texture at an adjustable angle and position over the picture. Makes it look painted on rock or masonry.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureTone</source>
        <translation>Tones the picture with a turned colour texture, separately for shadows and highlights. For coloured moods with a lively texture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureVignette</source>
        <translation>A vignette made from a texture instead of a smooth gradient, with adjustable roundness and position. For irregular, artistic edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave</source>
        <translation>Lays a wave texture lit from an adjustable light source over the picture as a relief. Looks like a view through moving water or ribbed glass.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream</source>
        <translation>Photo style with delicate, creamy pastel tones. For soft, romantic pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross</source>
        <translation>Imitates cross-processed film: shifted colours, hard contrast, grain and vignette. For a loud retro look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan</source>
        <translation>Portrait style with hard detail, desaturated colours and strong contrast. For striking character faces.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey</source>
        <translation>Photo style with a bright key, soft shadows and bleached colours. For airy, friendly portraits and product shots.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHolga</source>
        <translation>Imitates a simple plastic camera: blur and vignette towards the edges, grain and shifted colours. For a playful lo-fi look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer</source>
        <translation>Photo style with warm, golden autumn colours and a soft glow. For autumn landscapes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared</source>
        <translation>Imitates infrared film: colours largely taken away through a colour filter, with a soft glow and grain. For surreal landscape pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint</source>
        <translation>Imitates a lith print: hard shadows, soft toned highlights and coarse grain. For expressive black-and-white pictures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLomo</source>
        <translation>Imitates a fun 35 mm camera: strong colours, a heavy vignette and grain. For spontaneous snapshots with character.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey</source>
        <translation>Photo style with a dark key, deep shadows and few highlights. For dramatic, mysterious portraits and still lifes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton</source>
        <translation>Lays a softened, bright version over the sharp picture. For the glowing, dreamy Orton look in landscapes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMconstgradlum</source>
        <translation>Local tone mapping that weights brightness gradients evenly. Gives even detail across the whole picture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMgradlum</source>
        <translation>Local tone mapping that takes the brightness gradients of the surroundings into account. Stresses edges and textures, for architecture and landscapes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMintense</source>
        <translation>Local tone mapping that strongly raises the differences to the surroundings. For an intense, dramatic look with a lot of structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMlummeangrad</source>
        <translation>Local tone mapping from the mean brightness of the surroundings and its gradient. Brings out contours and keeps large areas calm.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeandiff</source>
        <translation>Local tone mapping that sets brightness and colour against the mean of the surroundings. Gives the bold, surreal HDR look with strong colours and detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanexp</source>
        <translation>Local tone mapping that maps brightness exponentially against the mean of the surroundings. Lifts shadows strongly while keeping the highlights.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlin</source>
        <translation>Local tone mapping from the ratio of each pixel to the mean of its surroundings. A clear, contrasty result.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlog</source>
        <translation>Local tone mapping that measures each pixel against the logarithmic mean of its surroundings. Evens out large differences in brightness naturally.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMsigmoid</source>
        <translation>Local tone mapping with an S-shaped curve around the brightness of the surroundings. Compresses highlights and shadows gently for a balanced look.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik</source>
        <translation>Builds the picture from small photos of a chosen theme. For theme mosaics and posters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltColor</source>
        <translation>A coloured gradient across the picture, like a graduated colour filter. Tints only the sky, for example.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog</source>
        <translation>Lays a band of textured fog along a chosen line. For mist over valleys, water and forests.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma</source>
        <translation>A soft brightness gradient across the picture, like a graduated neutral density filter. Darkens a bright sky, for example, without changing the foreground.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift</source>
        <translation>Keeps only a strip sharp and softens more and more away from it. Makes landscapes and towns look like miniature models.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTrapez</source>
        <translation>Corrects keystone distortion and stretches the picture. For surfaces photographed at an angle, such as paintings and signs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl</source>
        <translation>Swirls the picture around a chosen centre. For whirlpool and dream effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen</source>
        <translation>Like luminance sharpening (HD) with a larger search area. For especially fine sharpening, but slower.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater</source>
        <translation>Absorbs red, then green and blue with water depth, as real water does. Makes pictures look as if taken underwater.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare</source>
        <translation>Removes the veil of stray light that bright areas lay over the picture. Restores contrast and colour in hazy or backlit shots.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette</source>
        <translation>Darkens or lightens the edges of the picture, tinted if wished. Draws the eye to the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWarp</source>
        <translation>Blurs along rays towards a centre, with glow. Gives a zoom or warp-speed effect.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort</source>
        <translation>Distorts the picture with horizontal and vertical waves. For reflections in water and playful effects.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint</source>
        <translation>Embosses the picture as a lit relief with a glossy surface. Looks moulded from wax.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedBW</source>
        <translation>Finds the black and white points from the weighted distribution of brightness. Single outliers hardly count; the spread sets the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedRGB</source>
        <translation>Finds the black and white points of each colour channel from its weighted distribution. Evens out colour casts automatically.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWhitebalance</source>
        <translation>Makes a chosen colour neutral and corrects the whole picture by it. Removes colour casts from artificial light or shade.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime</source>
        <translation>Changes the colours as if the picture were taken in another season. For autumnal or wintry moods.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelautomaticbwpoint</source>
        <translation>Places the black and white points automatically at the darkest and brightest pixels. Uses the full tonal range without any setting.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelmanualbwpoint</source>
        <translation>Sets the black and white points by hand and stretches the tones between them. For stronger contrast or a deliberately flat picture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint</source>
        <translation>Moves shadows, midtones and highlights by percentiles of the histogram. Adjusts the tones in a targeted and gentle way.</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Abendlicht</source>
        <translation>Evening light</translation>
    </message>
    <message>
        <source>Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Bleistift</source>
        <translation>Pencil</translation>
    </message>
    <message>
        <source>Comic</source>
        <translation>Comic</translation>
    </message>
    <message>
        <source>Farbtreu</source>
        <translation>True colour</translation>
    </message>
    <message>
        <source>Farbtreu hell</source>
        <translation>True colour, bright</translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation>Painting</translation>
    </message>
    <message>
        <source>Landschaft klar</source>
        <translation>Clear landscape</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>Natürlich klar</source>
        <translation>Natural, clear</translation>
    </message>
    <message>
        <source>Orton</source>
        <translation>Orton</translation>
    </message>
    <message>
        <source>Schwarzweiß</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Schwarzweiß dramatisch</source>
        <translation>Dramatic black and white</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Stadt kühl</source>
        <translation>Cool city</translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>Surreal dramatisch</source>
        <translation>Dramatic surreal</translation>
    </message>
    <message>
        <source>Weiches Leuchten</source>
        <translation>Soft glow</translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>architecture</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>artistic</source>
        <translation>Artistic</translation>
    </message>
    <message>
        <source>glow</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>monochrome</source>
        <translation>Monochrome</translation>
    </message>
    <message>
        <source>natural</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>retinex</source>
        <translation>True colour</translation>
    </message>
    <message>
        <source>surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>user</source>
        <translation>User</translation>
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
        <translation>64-bit</translation>
    </message>
    <message>
        <source>V1.15.02593</source>
        <translation>V1.15.02593</translation>
    </message>
</context>
<context>
    <name>ProgressWindowTitle</name>
    <message>
        <source>RAW-Entwicklung</source>
        <translation>RAW Development</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone Mapping</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Image Alignment</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load Project</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save Depth Map</translation>
    </message>
    <message>
        <source>HDR Erzeugung</source>
        <translation>HDR Creation</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Image preparation</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Exposure Optimisation</translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation>Load Images</translation>
    </message>
    <message>
        <source>Automatische Geisterbild-Optimierung</source>
        <translation>Automatic de-ghosting optimisation</translation>
    </message>
    <message>
        <source>Suche Szenentyp und Intensität</source>
        <translation>Searching scene type and intensity</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Load image</translation>
    </message>
    <message>
        <source>Neuberechnung</source>
        <translation>Recalculation</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Cleaning up undo data</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Batch processing</translation>
    </message>
</context>
<context>
    <name>SFileFilters</name>
    <message>
        <source>Bilddateien</source>
        <translation>Image files</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Lumivex-Halvero Projektdatei</source>
        <translation>Lumivex Halvero project file</translation>
    </message>
</context>
<context>
    <name>SafeFiles</name>
    <message>
        <source>die Einstellungen können nicht zwischengespeichert werden</source>
        <translation>the settings cannot be held in a temporary copy</translation>
    </message>
    <message>
        <source>die Datei fehlt</source>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>ein Ordner, keine Datei</source>
        <translation>a folder, not a file</translation>
    </message>
    <message>
        <source>eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation>a pipe (FIFO), not a regular file</translation>
    </message>
    <message>
        <source>ein Gerät, keine gewöhnliche Datei</source>
        <translation>a device, not a regular file</translation>
    </message>
    <message>
        <source>ein Socket, keine gewöhnliche Datei</source>
        <translation>a socket, not a regular file</translation>
    </message>
    <message>
        <source>ein symbolischer Verweis, keine gewöhnliche Datei</source>
        <translation>a symbolic link, not a regular file</translation>
    </message>
    <message>
        <source>ein symbolischer Verweis, der aus seinem Ordner hinausführt</source>
        <translation>a symbolic link that leads out of its folder</translation>
    </message>
    <message>
        <source>eine Schleife symbolischer Verweise</source>
        <translation>a loop of symbolic links</translation>
    </message>
    <message>
        <source>zu groß (%1 Bytes)</source>
        <translation>too large (%1 bytes)</translation>
    </message>
    <message>
        <source>%1 wird nicht gelesen: %2</source>
        <translation>%1 is not read: %2</translation>
    </message>
    <message>
        <source>%1 wird nicht geschrieben: %2</source>
        <translation>%1 is not written: %2</translation>
    </message>
    <message>
        <source>eine Datei dieses Namens ist schon vorhanden</source>
        <translation>a file of this name already exists</translation>
    </message>
    <message>
        <source>kein freier Name mehr</source>
        <translation>no free name left</translation>
    </message>
</context>
<context>
    <name>SePaCompositeImage</name>
    <message>
        <source>Die Datei ist kein lesbares Bild.</source>
        <translation>The file is not a readable picture.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher, um das Bild zu laden.</source>
        <translation>Not enough memory to load the picture.</translation>
    </message>
    <message>
        <source>Diese Art von Bilddaten wird nicht unterstützt.</source>
        <translation>This kind of picture data is not supported.</translation>
    </message>
</context>
<context>
    <name>SettingsFiles</name>
    <message>
        <source>eine Schleife symbolischer Verweise</source>
        <translation>a loop of symbolic links</translation>
    </message>
    <message>
        <source>ein Ordner steht an Stelle der Datei</source>
        <translation>a folder stands in place of the file</translation>
    </message>
    <message>
        <source>eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation>a pipe (FIFO), not a regular file</translation>
    </message>
    <message>
        <source>ein Gerät oder Socket, keine gewöhnliche Datei</source>
        <translation>a device or socket, not a regular file</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 kann nicht gelesen oder geschrieben werden: %2</source>
        <translation>Settings file %1 cannot be read or written: %2</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 wird nicht gelesen: %2</source>
        <translation>Settings file %1 is not read: %2</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 wird nicht gelesen: %2; beiseitegelegt als %3</source>
        <translation>Settings file %1 is not read: %2; set aside as %3</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialising system</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Program starts</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Loading &amp; Saving</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Single images loaded</translation>
    </message>
    <message>
        <source>Belichtungsreihen eingeladen</source>
        <translation>Brackets loaded</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Result images saved</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Existing projects loaded</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>New projects created</translation>
    </message>
    <message>
        <source>In Belichtungsreihen geladene Bilddateien</source>
        <translation>Image files loaded in brackets</translation>
    </message>
    <message>
        <source>Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe</source>
        <translation>Average number of image files per bracket</translation>
    </message>
    <message>
        <source>Höchste Anzahl von Bilddateien in einer Belichtungsreihe</source>
        <translation>Highest number of image files in one bracket</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Largest image file loaded (in megapixels)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>Image files sent to external programs</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Image files imported from the plug-in</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Single images loaded by drag and drop</translation>
    </message>
    <message>
        <source>Belichtungsreihen per Drag &amp; Drop geladen</source>
        <translation>Brackets loaded by drag and drop</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projects loaded by drag and drop</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Folders loaded by drag and drop</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-processing &amp; presets</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Longest calculation (in seconds)</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Presets created</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Presets deleted</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Presets renamed</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Module use</translation>
    </message>
    <message>
        <source>Panoramaviewer geöffnet</source>
        <translation>Panorama viewer opened</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>EXIF information opened</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>RAW development opened</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Hochkontrast&apos;</source>
        <translation>HDR dynamics automatic &apos;High contrast&apos;</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Optimal&apos;</source>
        <translation>HDR dynamics automatic &apos;Optimal&apos;</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Komprimiert&apos;</source>
        <translation>HDR dynamics automatic &apos;Compressed&apos;</translation>
    </message>
    <message>
        <source>Luminance-Map angesehen</source>
        <translation>Luminance map viewed</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Preferences opened</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Help opened</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Home page visited</translation>
    </message>
    <message>
        <source>Updatepage aufgerufen</source>
        <translation>Update page visited</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>About window shown</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Windows reset</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Additional functions</translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation>Input images cropped</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Bracket mirrored horizontally</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Bracket mirrored vertically</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Bracket rotated left</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Bracket rotated right</translation>
    </message>
    <message>
        <source>Verschiebungen nachträglich ausgerichtet</source>
        <translation>Shifts aligned afterwards</translation>
    </message>
    <message>
        <source>Rotation nachträglich ausgerichtet</source>
        <translation>Rotation aligned afterwards</translation>
    </message>
    <message>
        <source>Zoom nachträglich ausgerichtet</source>
        <translation>Zoom aligned afterwards</translation>
    </message>
    <message>
        <source>Mikrodetails nachträglich ausgerichtet</source>
        <translation>Micro-details aligned afterwards</translation>
    </message>
    <message>
        <source>Megapixel/Sekunde</source>
        <translation>megapixels/second</translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>enable</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>disable</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>Enable all</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>Enable up to this one</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>Enable only this one</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>Disable all</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>reset</translation>
    </message>
</context>
<context>
    <name>_QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation>reset</translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Creating preview images</translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation>Building gallery</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Please wait a moment</translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation>ESC to cancel</translation>
    </message>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation>remaining calculation time</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Geisterbild Optimierung wird durchgeführt</source>
        <translation>Optimising de-ghosting</translation>
    </message>
</context>
</TS>
