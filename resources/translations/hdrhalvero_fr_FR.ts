<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de_DE">
<context>
    <name>BatchFiles</name>
    <message>
        <source>Das Bild ist kleiner als 500 x 500 Pixel.</source>
        <translation>L&apos;image est plus petite que 500 x 500 pixels.</translation>
    </message>
</context>
<context>
    <name>Benchmark</name>
    <message>
        <source>Tonemapping</source>
        <translation>Mappage des tons</translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation>Géométrie</translation>
    </message>
    <message>
        <source>Details extrahieren</source>
        <translation>Extraction des détails</translation>
    </message>
    <message>
        <source>Farbtöne</source>
        <translation>Tons de couleur</translation>
    </message>
    <message>
        <source>Skizze</source>
        <translation>Esquisse</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Test de performance</translation>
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
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Diese Datei ist größer als 1 MiB und damit kein Addon; sie wird nicht gelesen.</source>
        <translation>Ce fichier dépasse 1 Mio et n&apos;est donc pas un module complémentaire ; il n&apos;est pas lu.</translation>
    </message>
    <message>
        <source>Dieses Addon ist nicht kompatibel zu</source>
        <translation>Ce module complémentaire n&apos;est pas compatible avec</translation>
    </message>
    <message>
        <source>Dieses Addon benötigt mindestens die Programmversion</source>
        <translation>Ce module complémentaire nécessite au moins la version du programme</translation>
    </message>
    <message>
        <source>Ihre Programmversion ist</source>
        <translation>Votre version du programme est</translation>
    </message>
    <message>
        <source>Addon importiert</source>
        <translation>Module complémentaire importé</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich importiert.</source>
        <translation>Le module complémentaire a été importé avec succès.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich:</source>
        <translation>REDÉMARRAGE nécessaire :</translation>
    </message>
    <message>
        <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
        <translation>Pour utiliser le module complémentaire, veuillez fermer le programme puis le redémarrer.</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Importer un module complémentaire</translation>
    </message>
    <message>
        <source>Die Addon-Verwaltungsdatei %1 ist beschädigt; die Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.</source>
        <translation>Le fichier de gestion des modules complémentaires %1 est endommagé ; les fichiers des modules complémentaires sont conservés. Veuillez importer à nouveau le module complémentaire.</translation>
    </message>
    <message>
        <source>Die Addon-Verwaltungsdatei %1 ist beschädigt und wurde als %2 beiseitegelegt; die Dateien der Addons bleiben erhalten. Importieren Sie das Addon erneut.</source>
        <translation>Le fichier de gestion des modules complémentaires %1 est endommagé et a été mis de côté sous %2 ; les fichiers des modules complémentaires sont conservés. Veuillez importer à nouveau le module complémentaire.</translation>
    </message>
    <message>
        <source>Es konnten keine importierten Addons gefunden werden.</source>
        <translation>Aucun module complémentaire importé n&apos;a été trouvé.</translation>
    </message>
    <message>
        <source>Addon</source>
        <translation>Module complémentaire</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>actif</translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>erfordert</source>
        <translation>nécessite</translation>
    </message>
    <message>
        <source>veränderte Dateien wurden festgestellt.</source>
        <translation>des fichiers modifiés ont été détectés.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich</source>
        <translation>REDÉMARRAGE nécessaire</translation>
    </message>
    <message>
        <source>Aktivierung</source>
        <translation>Activation</translation>
    </message>
    <message>
        <source>Deaktivierung</source>
        <translation>Désactivation</translation>
    </message>
    <message>
        <source>Addon Information</source>
        <translation>Informations sur le module complémentaire</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Supprimer un module complémentaire</translation>
    </message>
    <message>
        <source>Wollen Sie das Addon wirklich entfernen?</source>
        <translation>Voulez-vous vraiment supprimer le module complémentaire ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Addon entfernt</source>
        <translation>Module complémentaire supprimé</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich entfernt.</source>
        <translation>Le module complémentaire a été supprimé avec succès.</translation>
    </message>
    <message>
        <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
        <translation>Cette extension prendra effet au prochain démarrage de l&apos;application principale.</translation>
    </message>
    <message>
        <source>Halvero Effekte</source>
        <translation>Effets Halvero</translation>
    </message>
</context>
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>Compare Window</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Séparation verticale : l&apos;image avant l&apos;étape de traitement à gauche, après à droite</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Séparation horizontale : l&apos;image avant l&apos;étape de traitement en haut, après en bas</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Séparation diagonale du coin supérieur droit au coin inférieur gauche</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Séparation diagonale du coin supérieur gauche au coin inférieur droit</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Inverser les côtés : les images avant et après l&apos;étape de traitement changent de place</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Marquer une plage de luminance (activer/désactiver)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Marquage : près des seuils, entre les seuils ou en dehors</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Seuils de luminance inférieur et supérieur ; un double clic sur une poignée la réinitialise</translation>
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
        <translation>Moyen format 6 x 4,5</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Moyen format 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Moyen format 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Moyen format 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Film Pocket</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>Film en cartouche 126</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>Demi-format 24 x 36</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Film sous-miniature 8 x 11</translation>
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
        <translation>Nombre d&apos;or</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Carte postale</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Grande carte postale</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>Carte postale US</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>Grande carte postale US</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>Libre A:B</translation>
    </message>
    <message>
        <source>(hoch)</source>
        <translation>(portrait)</translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Recadrer la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Recadrer l&apos;image</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Rétablir la sélection au format choisi</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Format de la sélection</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Largeur du format</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Hauteur du format</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>Aucun repère</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Repères du nombre d&apos;or</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Repères des tiers</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Spirale d&apos;or</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Retourner la spirale d&apos;or horizontalement</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Retourner la spirale d&apos;or verticalement</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation>Légende</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Légende écrite dans l&apos;image enregistrée</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Légende sur fond assombri</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Petit texte</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Texte moyen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Grand texte</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Légende en bas</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Légende en haut</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Rétablir la sélection, le format et la légende</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Accepter le recadrage et la légende, puis enregistrer</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Fermer la fenêtre sans rien modifier</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Recadrer toutes les images de la série sur la sélection</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Fermer la fenêtre sans modifier la série</translation>
    </message>
</context>
<context>
    <name>CDocument</name>
    <message>
        <source>Es ist kein Bild geladen.</source>
        <translation>Aucune image n&apos;est chargée.</translation>
    </message>
</context>
<context>
    <name>CExposureBatch</name>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Le fichier n&apos;a pas pu être chargé.</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement en rotation</translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement par décalage</translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement du zoom</translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement des détails</translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement des micro-détails</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>a été alignée avec succès</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>mémoire libre insuffisante</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>contient un pointeur nul</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>contient trop peu d&apos;information</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>ne nécessite aucun alignement</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>n&apos;a apporté aucune amélioration</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Réexposition temporaire de l&apos;image de référence</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>est réexposée temporairement</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Suppression des zones inutiles</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Restauration de l&apos;image de référence</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Création du bracketing d&apos;aperçu</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Détection des fantômes</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Lissage des zones fantômes</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>Préparation de l&apos;image</translation>
    </message>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>Le nombre maximal de fichiers image est atteint.</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Toutes les images n&apos;ont pas pu être chargées.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>Le fichier image chargé n&apos;a pas la résolution correspondante.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>Le fichier image chargé a une résolution trop faible.</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Calcul de l&apos;image HDR</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Création des cartes de pondération</translation>
    </message>
    <message>
        <source>Normalisiere Gewichtungsmaps</source>
        <translation>Normalisation des cartes de pondération</translation>
    </message>
    <message>
        <source>Glätte Gewichtungsmaps</source>
        <translation>Lissage des cartes de pondération</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusion du bracketing</translation>
    </message>
    <message>
        <source>Entrausche HDR-Bild</source>
        <translation>Débruitage de l&apos;image HDR</translation>
    </message>
    <message>
        <source>Automatischer Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc automatique</translation>
    </message>
    <message>
        <source>Erzeuge Luminanz-Karte</source>
        <translation>Création de la carte de luminance</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>Calcul HDR terminé</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Calcul de l&apos;optimisation du bracketing</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Détermination des expositions</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Optimisation du bracketing terminée</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Le fichier n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Enregistrement du fichier projet.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Compression de l&apos;image du bracketing</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Veuillez patienter</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Projet enregistré</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Erreur de fichier :</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>Un fichier n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Chargement du fichier projet.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Le projet n&apos;a pas pu être chargé</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Décompression de l&apos;image du bracketing</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Création des images d&apos;aperçu</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Création des images synthétiques</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Projet chargé</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Éditeur de géométries</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Arrondi</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Losange</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Forme de la géométrie : du losange au rectangle en passant par l&apos;ellipse</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Doux</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Netteté du bord de la géométrie</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Force de la géométrie</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Supprimer toutes les géométries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Ajouter une géométrie positive : le filtre n&apos;agit qu&apos;à l&apos;intérieur</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Ajouter une géométrie négative : le filtre n&apos;agit pas à l&apos;intérieur</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Inverser la géométrie sélectionnée (positive/négative)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Dupliquer la géométrie sélectionnée</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Supprimer la géométrie sélectionnée</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Inverser toutes les géométries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>N&apos;afficher aucune géométrie dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>N&apos;afficher que la géométrie sélectionnée dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Afficher toutes les géométries dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Sélectionner la géométrie suivante</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Sélectionner la géométrie précédente</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Fermer la fenêtre ; toutes les modifications sont conservées</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Supprimer toutes les géométries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer toutes les géométries ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Chargement de l&apos;image</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Vérification du fichier</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Le fichier n&apos;est pas une image</translation>
    </message>
</context>
<context>
    <name>CPostProcessing</name>
    <message>
        <source>Keine Nachbearbeitungsoperatoren in %1</source>
        <translation>Aucun opérateur de post-traitement dans %1</translation>
    </message>
    <message>
        <source>ist ein Ordner, keine Presetdatei</source>
        <translation>est un dossier, pas un fichier de préréglage</translation>
    </message>
    <message>
        <source>ist keine gewöhnliche Datei</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>ist mit %1 Bytes zu groß für eine Presetdatei</source>
        <translation>est trop volumineux pour un fichier de préréglage (%1 octets)</translation>
    </message>
    <message>
        <source>ist in UTF-16 geschrieben; Presetdateien sind 8-Bit-Text</source>
        <translation>est écrit en UTF-16 ; les fichiers de préréglage sont du texte 8 bits</translation>
    </message>
    <message>
        <source>Zeile %1 endet mit einem Backslash; der Abschnitt %2 der nächsten Zeile wird als Teil ihres Werts gelesen und fällt weg</source>
        <translation>la ligne %1 se termine par une barre oblique inverse ; la section %2 de la ligne suivante est lue comme partie de sa valeur et ignorée</translation>
    </message>
    <message>
        <source>die Nummerierung der Operatoren springt bei %1 (erwartet %2); nicht gelesen: %3</source>
        <translation>la numérotation des opérateurs saute à %1 (attendu %2) ; non lu : %3</translation>
    </message>
    <message>
        <source>%1: der Kernelname enthält ein NUL-Zeichen; der Operator wird übergangen</source>
        <translation>%1 : le nom du noyau contient un caractère NUL ; l&apos;opérateur est ignoré</translation>
    </message>
    <message>
        <source>%1: der Operator %2 ist kein bekannter Nachbearbeitungsoperator und wird übergangen</source>
        <translation>%1 : l&apos;opérateur %2 n&apos;est pas un opérateur de post-traitement connu et est ignoré</translation>
    </message>
    <message>
        <source>%1 Operatoren; ein Preset hat höchstens %2; das Preset wird nicht geladen</source>
        <translation>%1 opérateurs ; un préréglage en contient au plus %2 ; le préréglage n&apos;est pas chargé</translation>
    </message>
    <message>
        <source>%1 Operatoren zu den vorhandenen %2; ein Preset hat höchstens %3; nichts wird angefügt</source>
        <translation>%1 opérateurs s&apos;ajoutant aux %2 présents ; un préréglage en contient au plus %3 ; rien n&apos;est ajouté</translation>
    </message>
    <message>
        <source>%1: mehr als %2 Parameter; ein Operator hat höchstens %2; das Preset wird nicht geladen</source>
        <translation>%1 : plus de %2 paramètres ; un opérateur en a au plus %2 ; le préréglage n&apos;est pas chargé</translation>
    </message>
</context>
<context>
    <name>CProjectFile</name>
    <message>
        <source>Die Projektdatei ist unvollständig.</source>
        <translation>Le fichier projet est incomplet.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist beschädigt.</source>
        <translation>Le fichier projet est endommagé.</translation>
    </message>
    <message>
        <source>Die Belichtungsreihe der Projektdatei fehlt oder ist beschädigt.</source>
        <translation>Le bracketing du fichier projet est manquant ou endommagé.</translation>
    </message>
    <message>
        <source>Eine Datei des Projekts fehlt.</source>
        <translation>Un fichier du projet est manquant.</translation>
    </message>
    <message>
        <source>Eine Datei des Projekts hat nicht die erwartete Länge.</source>
        <translation>Un fichier du projet n&apos;a pas la longueur attendue.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist nicht lesbar.</source>
        <translation>Le fichier de projet est illisible.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist leer.</source>
        <translation>Le fichier de projet est vide.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist zu groß für eine Projektdatei.</source>
        <translation>Le fichier est trop volumineux pour un fichier de projet.</translation>
    </message>
    <message>
        <source>Die Projektdatei ist keine Textdatei (binäre Daten oder UTF-16).</source>
        <translation>Le fichier de projet n&apos;est pas un fichier texte (données binaires ou UTF-16).</translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Zahl von Belichtungen (%1).</source>
        <translation>Le fichier de projet indique un nombre d&apos;expositions non valide (%1).</translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Bildgröße.</source>
        <translation>Le fichier de projet indique une taille d&apos;image non valide.</translation>
    </message>
    <message>
        <source>Alle Belichtungen der Projektdatei sind synthetisch; es gibt kein Bild, aus dem sie entstehen könnten.</source>
        <translation>Toutes les expositions du fichier de projet sont synthétiques ; aucune image ne permet de les produire.</translation>
    </message>
    <message>
        <source>Für die Belichtungsreihe der Projektdatei (%1 x %2 Pixel, %3 Belichtungen) reicht der Speicher nicht: %4 MB nötig, %5 MB frei.</source>
        <translation>Mémoire insuffisante pour la série du projet (%1 x %2 pixels, %3 expositions) : %4 Mo nécessaires, %5 Mo libres.</translation>
    </message>
    <message>
        <source>Der Pfad ist eine Schleife symbolischer Verweise.</source>
        <translation>Le chemin est une boucle de liens symboliques.</translation>
    </message>
    <message>
        <source>Die Datei ist nicht zugänglich: %1</source>
        <translation>Le fichier est inaccessible : %1</translation>
    </message>
    <message>
        <source>Der Pfad ist ein Ordner, keine Datei.</source>
        <translation>Le chemin est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>Der Pfad ist eine Pipe (FIFO), keine gewöhnliche Datei.</source>
        <translation>Le chemin est un tube (FIFO), pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Der Pfad ist keine gewöhnliche Datei (Gerät oder Socket).</source>
        <translation>Le chemin n&apos;est pas un fichier ordinaire (périphérique ou socket).</translation>
    </message>
    <message>
        <source>Die Projektdatei oder ihr Datenordner fehlt.</source>
        <translation>Le fichier de projet ou son dossier de données est manquant.</translation>
    </message>
    <message>
        <source>Die Projektdatei stammt von einer neueren Version.</source>
        <translation>Le fichier de projet provient d&apos;une version plus récente.</translation>
    </message>
    <message>
        <source>Projekt nicht geladen: %1: %2</source>
        <translation>Projet non chargé : %1 : %2</translation>
    </message>
    <message>
        <source>es nennt %1, das keine Speicherung anlegt</source>
        <translation>il nomme %1, qu&apos;aucun enregistrement ne crée</translation>
    </message>
    <message>
        <source>der Datenordner %1 ist ein symbolischer Verweis oder kein Ordner</source>
        <translation>le dossier de données %1 est un lien symbolique ou n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 ist ein symbolischer Verweis</source>
        <translation>%1 est un lien symbolique</translation>
    </message>
    <message>
        <source>%1 ist nicht, was die Speicherung dort anlegt</source>
        <translation>%1 n&apos;est pas ce que l&apos;enregistrement crée à cet endroit</translation>
    </message>
    <message>
        <source>Das Protokoll einer unterbrochenen Speicherung %1 wird nicht ausgeführt und bleibt liegen: %2</source>
        <translation>Le journal d&apos;un enregistrement interrompu %1 n&apos;est pas exécuté et reste en place : %2</translation>
    </message>
    <message>
        <source>es ist beschädigt</source>
        <translation>il est endommagé</translation>
    </message>
    <message>
        <source>Eine unterbrochene Speicherung von %1 kann nicht abgeschlossen werden.</source>
        <translation>Un enregistrement interrompu de %1 ne peut pas être terminé.</translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 ist nicht zugänglich: %2</source>
        <translation>Le fichier de verrou %1 n’est pas accessible : %2</translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 ist keine gewöhnliche Datei.</source>
        <translation>Le fichier de verrou %1 n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Der Ordner von %1 erlaubt keine Dateisperren (%2): eine Speicherung durch ein anderes Programm zur gleichen Zeit wird nicht abgewartet.</source>
        <translation>Le dossier de %1 n’autorise pas les verrous de fichiers (%2) : un enregistrement simultané par un autre programme n’est pas attendu.</translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert; es wird gewartet, bis es fertig ist.</source>
        <translation>Le projet %1 est en cours d’enregistrement par un autre programme ; attente de la fin de cet enregistrement.</translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert.</source>
        <translation>Le projet %1 est en cours d’enregistrement par un autre programme.</translation>
    </message>
</context>
<context>
    <name>CRawModule</name>
    <message>
        <source>Raw Adjust Window</source>
        <translation>Réglages RAW</translation>
    </message>
    <message>
        <source>Unbearbeitet</source>
        <translation>Non modifié</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Defaults</source>
        <translation>Rétablir tous les réglages à leurs valeurs par défaut</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Anwenden</source>
        <translation>Appliquer les réglages à toutes les expositions et fermer la fenêtre</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Schließen</source>
        <translation>Fermer la fenêtre sans appliquer les réglages</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation>Réinitialiser les réglages</translation>
    </message>
    <message>
        <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Rétablir tous les réglages à leurs valeurs par défaut ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>CRawModuleCheckBoxDescContainer</name>
    <message>
        <source>Automatisch einpassen</source>
        <translation>Ajuster automatiquement</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window DistortionAutofit</source>
        <translation>Ajuste automatiquement l&apos;image corrigée au cadre.</translation>
    </message>
    <message>
        <source>360-Grad Panorama-Modus</source>
        <translation>Mode panorama 360 degrés</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window PanoramaMode</source>
        <translation>Traite l&apos;image comme un panorama à 360 degrés dont les bords gauche et droit se rejoignent.</translation>
    </message>
</context>
<context>
    <name>CRawModuleControls</name>
    <message>
        <source>tooltip Raw Adjust Window Grid</source>
        <translation>Afficher ou masquer une grille sur l&apos;aperçu</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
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
        <translation>Espacement des lignes de la grille</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
        <translation>Prélever une couleur neutre dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
        <translation>Réinitialiser la couleur de la balance des blancs</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Group Defaults</source>
        <translation>Rétablir les valeurs par défaut de cette section</translation>
    </message>
    <message>
        <source>Bereich zurücksetzen</source>
        <translation>Réinitialiser la section</translation>
    </message>
    <message>
        <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
        <translation>Rétablir les réglages de cette section à leurs valeurs par défaut ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>CRawModuleExposure</name>
    <message>
        <source>Masterbild</source>
        <translation>Image maître</translation>
    </message>
</context>
<context>
    <name>CRawModuleOptions</name>
    <message>
        <source>tooltip Raw Adjust Window Preview Mode</source>
        <translation>Mode aperçu : calculer l&apos;aperçu sur l&apos;image d&apos;aperçu plutôt que sur l&apos;image en pleine taille</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Smooth Transform</source>
        <translation>Mettre l&apos;aperçu à l&apos;échelle avec lissage</translation>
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
        <translation>Agrandissement de l&apos;aperçu</translation>
    </message>
</context>
<context>
    <name>CRawModuleProfileControls</name>
    <message>
        <source>Profile (%1):</source>
        <translation>Profils (%1) :</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Profile</source>
        <translation>Rétablit les réglages du profil sélectionné.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Profiles</source>
        <translation>Les profils d&apos;appareil enregistrés ; le profil de l&apos;appareil actuel est créé automatiquement.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Save Profile</source>
        <translation>Enregistre les réglages dans le profil sélectionné.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Set Auto Profile</source>
        <translation>Sélectionne le profil de l&apos;appareil actuel.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation>Rétablir les réglages</translation>
    </message>
    <message>
        <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
        <translation>Rétablir les valeurs enregistrées ?</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Enregistrer les réglages</translation>
    </message>
    <message>
        <source>Sollen die Einstellungen gespeichert werden?</source>
        <translation>Enregistrer les réglages ?</translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation>Enregistrer le profil</translation>
    </message>
    <message>
        <source>Das Profil &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation>Le profil « %1 » n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Soll das Profil gespeichert werden?</source>
        <translation>Enregistrer le profil ?</translation>
    </message>
</context>
<context>
    <name>CRawModuleSelector</name>
    <message>
        <source>tooltip Raw Adjust Window Category Selector All</source>
        <translation>Afficher toutes les sections</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Category Selector %1</source>
        <translation>N&apos;afficher que la section « %1 »</translation>
    </message>
</context>
<context>
    <name>CRawModuleSliderDescContainer</name>
    <message>
        <source>Temperatur</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>froid</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>chaud</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
        <translation>Température de couleur de la balance des blancs en kelvins : plus froide à gauche, plus chaude à droite.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch </source>
        <translation>élevée </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
        <translation>Qualité du débruitage et de la netteté : les valeurs élevées sont plus soignées et plus lentes.</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Débruitage</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
        <translation>Force de la réduction du bruit de luminance.</translation>
    </message>
    <message>
        <source>Farbwolken</source>
        <translation>Nuages colorés</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
        <translation>Supprime les nuages de bruit coloré.</translation>
    </message>
    <message>
        <source>Banding</source>
        <translation>Bandes</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
        <translation>Supprime les bandes dans l&apos;image.</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>rau</source>
        <translation>rugueux</translation>
    </message>
    <message>
        <source>glatt</source>
        <translation>lisse</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
        <translation>Lisse les structures fines.</translation>
    </message>
    <message>
        <source>Hotpixel</source>
        <translation>Pixels chauds</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
        <translation>Supprime les pixels clairs défectueux isolés.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
        <translation>Force de la netteté.</translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation>Cyan/Rouge</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
        <translation>Décale les couleurs entre cyan et rouge.</translation>
    </message>
    <message>
        <source>Magenta/Grün</source>
        <translation>Magenta/Vert</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
        <translation>Décale les couleurs entre magenta et vert.</translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation>Jaune/Bleu</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
        <translation>Décale les couleurs entre jaune et bleu.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
        <translation>Luminosité des blancs.</translation>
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
        <translation>Teinte des blancs entre cyan et rouge.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
        <translation>Teinte des blancs entre magenta et vert.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
        <translation>Teinte des blancs entre jaune et bleu.</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
        <translation>Luminosité des noirs.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
        <translation>Teinte des noirs entre cyan et rouge.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
        <translation>Teinte des noirs entre magenta et vert.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
        <translation>Teinte des noirs entre jaune et bleu.</translation>
    </message>
    <message>
        <source>Brillianz</source>
        <translation>Brillance</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>brilliant</source>
        <translation>brillant</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
        <translation>Donne plus de brillance à l&apos;image.</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
        <translation>Luminosité de l&apos;image.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Luminosité dynamique</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
        <translation>Luminosité adaptée au contenu de l&apos;image.</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
        <translation>Contraste de l&apos;image.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>plus sombre</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>plus clair</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten</source>
        <translation>Éclaircit ou assombrit les ombres.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter</source>
        <translation>Éclaircit ou assombrit les hautes lumières.</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Point noir</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>noir</translation>
    </message>
    <message>
        <source>grau</source>
        <translation>gris</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
        <translation>Luminosité qui devient noire.</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Point blanc</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>blanc</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
        <translation>Luminosité qui devient blanche.</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation>Clarté</translation>
    </message>
    <message>
        <source>klar</source>
        <translation>net</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit</source>
        <translation>Contraste des grandes structures : plus doux à gauche, plus net à droite.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
        <translation>Part de la clarté dans les ombres.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
        <translation>Part de la clarté dans les tons moyens.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
        <translation>Part de la clarté dans les hautes lumières.</translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation>Micro-détails</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
        <translation>Contraste des structures fines.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
        <translation>Part des micro-détails dans les ombres.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
        <translation>Part des micro-détails dans les tons moyens.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
        <translation>Part des micro-détails dans les hautes lumières.</translation>
    </message>
    <message>
        <source>Aberrationsk.</source>
        <translation>Corr. aberration</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
        <translation>Supprime les franges colorées sur les bords contrastés (aberration chromatique).</translation>
    </message>
    <message>
        <source>Leuchtkraft</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
        <translation>Saturation des couleurs.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>terne</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>coloré</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Schatten</source>
        <translation>Saturation des ombres.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Lichter</source>
        <translation>Saturation des hautes lumières.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Rot</source>
        <translation>Force des tons rouges.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Orange</source>
        <translation>Force des tons orange.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Gelb</source>
        <translation>Force des tons jaunes.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Grün</source>
        <translation>Force des tons verts.</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Bleu ciel</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Himmelblau</source>
        <translation>Force des tons bleu ciel.</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Bleu roi</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Königsblau</source>
        <translation>Force des tons bleu roi.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Violett</source>
        <translation>Force des tons violets.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Magenta</source>
        <translation>Force des tons magenta.</translation>
    </message>
    <message>
        <source>Randlicht</source>
        <translation>Vignetage</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
        <translation>Éclaircit ou assombrit les bords de l&apos;image (vignetage).</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Correction objectif</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barillet</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>coussinet</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
        <translation>Corrige la distorsion en barillet ou en coussinet de l&apos;objectif.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>links</source>
        <translation>gauche</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>droite</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
        <translation>Fait pivoter l&apos;image.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>vorn</source>
        <translation>avant</translation>
    </message>
    <message>
        <source>hinten</source>
        <translation>arrière</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
        <translation>Corrige la perspective verticale.</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
        <translation>Corrige la perspective horizontale.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>plus petit</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>plus grand</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
        <translation>Agrandit ou réduit l&apos;image.</translation>
    </message>
    <message>
        <source>Trapez L-R</source>
        <translation>Trapèze G-D</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
        <translation>Correction trapézoïdale entre les bords gauche et droit.</translation>
    </message>
    <message>
        <source>Trapez O-U</source>
        <translation>Trapèze H-B</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>haut</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
        <translation>Correction trapézoïdale entre les bords haut et bas.</translation>
    </message>
    <message>
        <source>Strecken L-R</source>
        <translation>Étirer G-D</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
        <translation>Étire l&apos;image vers la gauche ou la droite.</translation>
    </message>
    <message>
        <source>Strecken O-U</source>
        <translation>Étirer H-B</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
        <translation>Étire l&apos;image vers le haut ou le bas.</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>étroit</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>large</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
        <translation>Modifie les proportions de l&apos;image.</translation>
    </message>
    <message>
        <source>Verschiebung L-R</source>
        <translation>Décalage G-D</translation>
    </message>
    <message>
        <source>rechts </source>
        <translation>droite </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
        <translation>Décale l&apos;image vers la gauche ou la droite.</translation>
    </message>
    <message>
        <source>Verschiebung O-U</source>
        <translation>Décalage H-B</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
        <translation>Décale l&apos;image vers le haut ou le bas.</translation>
    </message>
    <message>
        <source>Dunst &amp; Nebel</source>
        <translation>Brume et brouillard</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX DunstNebel</source>
        <translation>Supprime la brume et le brouillard.</translation>
    </message>
    <message>
        <source>Spitzlichter retten</source>
        <translation>Récupérer les hautes lumières</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
        <translation>Récupère les détails des hautes lumières.</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sépia</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Sepia</source>
        <translation>Virage sépia.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Filmkorn</source>
        <translation>Ajoute du grain.</translation>
    </message>
    <message>
        <source>Verlauf oben</source>
        <translation>Dégradé haut</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
        <translation>Filtre dégradé depuis le bord supérieur.</translation>
    </message>
    <message>
        <source>Verlauf unten</source>
        <translation>Dégradé bas</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
        <translation>Filtre dégradé depuis le bord inférieur.</translation>
    </message>
    <message>
        <source>Verlauf links</source>
        <translation>Dégradé gauche</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Links</source>
        <translation>Filtre dégradé depuis le bord gauche.</translation>
    </message>
    <message>
        <source>Verlauf rechts</source>
        <translation>Dégradé droite</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
        <translation>Filtre dégradé depuis le bord droit.</translation>
    </message>
</context>
<context>
    <name>CRawModuleSpinBoxDescContainer</name>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
        <translation>Rouge, vert et bleu de la couleur qui doit devenir blanche ; elle peut être prélevée dans l&apos;image avec la pipette.</translation>
    </message>
</context>
<context>
    <name>CRawModuleValueContainer</name>
    <message>
        <source>Weißabgleich</source>
        <translation>Balance des blancs</translation>
    </message>
    <message>
        <source>Entrauschen / Schärfen</source>
        <translation>Débruitage / netteté</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Détail</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Verzeichnung</source>
        <translation>Distorsion</translation>
    </message>
    <message>
        <source>FX</source>
        <translation>FX</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Général</translation>
    </message>
</context>
<context>
    <name>CResultSaveCommands</name>
    <message>
        <source>MyImage</source>
        <translation>MonImage</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Enregistrer l&apos;image finale</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Mode aperçu ! Recalculer avant l&apos;envoi ?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Mode aperçu ! Recalculer ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Préparation de l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Enregistrer la carte de profondeur</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Enregistrement de la carte de profondeur</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Mémoire insuffisante pour l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Enregistrer le masque</translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation>Enregistrement du masque</translation>
    </message>
    <message>
        <source>Datei ersetzen?</source>
        <translation>Remplacer le fichier ?</translation>
    </message>
    <message>
        <source>Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?</source>
        <translation>Le fichier %1 existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
</context>
<context>
    <name>CSePa_MainControls</name>
    <message>
        <source>tooltip Selective Painter Window 1-Zu-1 Zoom</source>
        <translation>Afficher l&apos;image à sa taille réelle (1:1)</translation>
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
        <translation>Agrandissement de la vue de peinture</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskContainer</name>
    <message>
        <source>Maske laden</source>
        <translation>Charger le masque</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Datei %1 ist kein lesbares Bild.</source>
        <translation>Le fichier %1 n&apos;est pas une image lisible.</translation>
    </message>
    <message>
        <source>Das Bild hat %1 x %2 Pixel, die Maske %3 x %4 Pixel. Es kann nur ein Bild in der Größe der Maske geladen werden.</source>
        <translation>L&apos;image fait %1 x %2 pixels, le masque %3 x %4 pixels. Seule une image de la taille du masque peut être chargée.</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskControls</name>
    <message>
        <source>mask_standard_originalblend</source>
        <translation>Fondu de l&apos;original</translation>
    </message>
    <message>
        <source>mask_standard_expose_pos</source>
        <translation>Exposition +</translation>
    </message>
    <message>
        <source>mask_standard_expose_neg</source>
        <translation>Exposition −</translation>
    </message>
    <message>
        <source>mask_standard_colorize_pos</source>
        <translation>Couleur +</translation>
    </message>
    <message>
        <source>mask_standard_colorize_neg</source>
        <translation>Couleur −</translation>
    </message>
    <message>
        <source>mask_standard_hueshift</source>
        <translation>Décalage de teinte</translation>
    </message>
    <message>
        <source>mask_standard_sharpen</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>mask_standard_blur</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>mask_standard_details_pos</source>
        <translation>Détails +</translation>
    </message>
    <message>
        <source>mask_standard_details_neg</source>
        <translation>Détails −</translation>
    </message>
    <message>
        <source>mask_standard_contrast_pos</source>
        <translation>Contraste +</translation>
    </message>
    <message>
        <source>mask_standard_contrast_neg</source>
        <translation>Contraste −</translation>
    </message>
    <message>
        <source>Mask control</source>
        <translation>Contrôle du masque</translation>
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
        <translation>Masques d&apos;effet : modifier l&apos;exposition, la couleur, la netteté, les détails et le contraste là où vous peignez.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Composite</source>
        <translation>Masques de composition : fondre une autre image dans la zone peinte.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Texture</source>
        <translation>Masques de texture : poser une texture sur la zone peinte.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Subtype Selector</source>
        <translation>Le masque sur lequel vous peignez. Un carré vert signale les masques activés.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Activate Mask</source>
        <translation>Activer ou désactiver le masque choisi.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Intensity</source>
        <translation>Force avec laquelle le masque choisi agit.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Remove Mask</source>
        <translation>Supprimer le masque choisi avec tous ses réglages.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Undo</source>
        <translation>Annuler la dernière modification du masque.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Invert Mask</source>
        <translation>Inverser le masque.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Clear Mask</source>
        <translation>Vider le masque.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Copy Mask</source>
        <translation>Copier le masque dans le presse-papiers.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask</source>
        <translation>Coller le masque depuis le presse-papiers.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Save Mask</source>
        <translation>Enregistrer le masque comme image en niveaux de gris.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Load Mask</source>
        <translation>Charger le masque depuis une image.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Defaults</source>
        <translation>Remettre les curseurs du masque à leurs valeurs par défaut.</translation>
    </message>
    <message>
        <source>mask_composite_%1</source>
        <translation>Composition %1</translation>
    </message>
    <message>
        <source>mask_texture_%1</source>
        <translation>Texture %1</translation>
    </message>
    <message>
        <source>Maske Löschen</source>
        <translation>Supprimer le masque</translation>
    </message>
    <message>
        <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
        <translation>Supprimer le masque avec tous ses réglages ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Selector</source>
        <translation>Choisir l&apos;image à incruster. Elle est mise à la taille de l&apos;image.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Tiling</source>
        <translation>Répéter l&apos;image en mosaïque.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Auto Aspect</source>
        <translation>Conserver les proportions de l&apos;image.</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Proportions</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Aspect</source>
        <translation>Proportions de l&apos;image.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Zoom</source>
        <translation>Agrandissement de l&apos;image.</translation>
    </message>
    <message>
        <source>Scroll horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Horizontal</source>
        <translation>Déplacer l&apos;image horizontalement.</translation>
    </message>
    <message>
        <source>Scroll vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Vertical</source>
        <translation>Déplacer l&apos;image verticalement.</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Luminance</source>
        <translation>Luminosité de l&apos;image.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Selector</source>
        <translation>Choisir la texture.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Scale</source>
        <translation>Taille de la texture.</translation>
    </message>
    <message>
        <source>Specularity</source>
        <translation>Brillance</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Specularity</source>
        <translation>Brillance de la texture.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Luminance</source>
        <translation>Luminosité de la texture.</translation>
    </message>
    <message>
        <source>Image structure</source>
        <translation>Structure de l&apos;image</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Image Structure</source>
        <translation>Part de la structure de l&apos;image visible à travers la texture.</translation>
    </message>
    <message>
        <source>Distortion horizontal</source>
        <translation>Déformation horizontale</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Horizontal</source>
        <translation>Déformation horizontale de la texture.</translation>
    </message>
    <message>
        <source>Distortion vertical</source>
        <translation>Déformation verticale</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Vertical</source>
        <translation>Déformation verticale de la texture.</translation>
    </message>
    <message>
        <source>Color source</source>
        <translation>Source de couleur</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Color source</source>
        <translation>Couleur de la texture ou de l&apos;image.</translation>
    </message>
    <message>
        <source>Das Bild %1 konnte nicht geladen werden.</source>
        <translation>Impossible de charger l&apos;image %1.</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Charger une image</translation>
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
        <translation>Opacité du masque</translation>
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
        <translation>Opacité avec laquelle le masque choisi est affiché sur l&apos;image.</translation>
    </message>
</context>
<context>
    <name>CSePa_PageControls</name>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Close</source>
        <translation>Fermer la fenêtre ; les masques restent dans le projet</translation>
    </message>
</context>
<context>
    <name>CSePa_PaintControls</name>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add</source>
        <translation>Peindre : le pinceau ajoute au masque choisi.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add Clip</source>
        <translation>Peindre jusqu&apos;à l&apos;opacité : le pinceau ajoute, au plus jusqu&apos;à l&apos;opacité réglée.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract</source>
        <translation>Effacer : le pinceau retire du masque choisi.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract Clip</source>
        <translation>Effacer jusqu&apos;à l&apos;opacité : le pinceau retire, au plus jusqu&apos;à l&apos;opacité réglée.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Fill</source>
        <translation>Remplir : un clic remplit le masque choisi avec l&apos;opacité réglée.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Fill</source>
        <translation>Pinceau plein : agit de façon égale sur toute sa surface.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Raycast</source>
        <translation>Pinceau à rayons : agit depuis son centre et faiblit aux bords de l&apos;image.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Color</source>
        <translation>Sélection par couleur : prend les zones de l&apos;image de couleur semblable.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Luminanz</source>
        <translation>Sélection par luminance : prend les zones de l&apos;image de luminosité semblable.</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Size</source>
        <translation>Taille du pinceau.</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Tolerance</source>
        <translation>Tolérance de la sélection : écart permis de couleur ou de luminosité.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Opacity</source>
        <translation>Opacité du pinceau et du remplissage.</translation>
    </message>
    <message>
        <source>Edgedetect</source>
        <translation>Détection des bords</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Edgedetect</source>
        <translation>Détection des bords : à quel point le pinceau s&apos;arrête aux bords de l&apos;image.</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Douceur</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Softness</source>
        <translation>Douceur du bord du pinceau.</translation>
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
        <translation>Peinture sélective</translation>
    </message>
    <message>
        <source>Die Masken haben die Größe %1 x %2, das Bild hat %3 x %4 Pixel. Die Masken bleiben erhalten; der Selective Painter öffnet erst wieder bei gleicher Größe.</source>
        <translation>Les masques mesurent %1 x %2, l&apos;image %3 x %4 pixels. Les masques sont conservés ; la peinture sélective ne s&apos;ouvrira qu&apos;avec des tailles identiques.</translation>
    </message>
</context>
<context>
    <name>CSendToCommands</name>
    <message>
        <source>MyImage</source>
        <translation>MonImage</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Der Exportordner „%1“ ist kein privater Ordner dieses Benutzers (eine Verknüpfung oder für andere offen). Es wird nichts darin gespeichert oder gelöscht.</source>
        <translation>Le dossier d’exportation « %1 » n’est pas un dossier privé de cet utilisateur (un lien, ou ouvert à d’autres). Rien n’y est enregistré ni supprimé.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>App konnte nicht gestartet werden.</source>
        <translation>L’application n’a pas pu être lancée.</translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation>Exportation impossible</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation>Les projets d’exemple ne peuvent pas être exportés.</translation>
    </message>
</context>
<context>
    <name>CSequencePlayer</name>
    <message>
        <source>Sequence Player</source>
        <translation>Lecteur de séquence</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Enable Image Blend</source>
        <translation>Fondu enchaîné entre expositions voisines</translation>
    </message>
    <message>
        <source>Gewichtung</source>
        <translation>Pondération</translation>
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
        <translation>Influence des poids des expositions sur l&apos;image</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode PingPong</source>
        <translation>Lecture aller-retour</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Forward</source>
        <translation>Lecture en avant en boucle</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Backward</source>
        <translation>Lecture en arrière en boucle</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Play Pause</source>
        <translation>Lire ou mettre en pause</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Speed</source>
        <translation>Vitesse de lecture</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Close</source>
        <translation>Fermer la fenêtre</translation>
    </message>
</context>
<context>
    <name>CSeriesCropCommands</name>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>Le recadrage choisi est inférieur à la taille minimale. Il sera ajusté</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Recadrage des données d&apos;image</translation>
    </message>
</context>
<context>
    <name>CSeriesGeometryCommands</name>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calcul du post-traitement</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Rotation des données d&apos;image</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Retournement des données d&apos;image</translation>
    </message>
</context>
<context>
    <name>CStencilPainter</name>
    <message>
        <source>Stencil Painter</source>
        <translation>Retouche par tampons</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Zoom</source>
        <translation>Agrandissement de la grande vue. Un double-clic sur une zone libre de l&apos;image affiche l&apos;image entière.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Variation</source>
        <translation>Vue des variations : fait ressortir poussières, taches et rayures.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Variation Intensity</source>
        <translation>Intensité de la vue des variations.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Active</source>
        <translation>Activer ou désactiver les corrections dans la grande vue.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Sources</source>
        <translation>Afficher les zones sources de toutes les corrections.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Recalc All</source>
        <translation>Rechercher à nouveau les zones sources automatiques de toutes les corrections.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete All</source>
        <translation>Supprimer toutes les corrections.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil</source>
        <translation>Nouvelle correction : cliquez ensuite sur l&apos;endroit de l&apos;image à corriger.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil Size</source>
        <translation>Taille des nouvelles corrections.</translation>
    </message>
    <message>
        <source>Selektierter Bereich</source>
        <translation>Zone sélectionnée</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Size</source>
        <translation>Taille de la correction sélectionnée ; sa zone source est ensuite recherchée à nouveau.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Best Match</source>
        <translation>Rechercher à nouveau automatiquement la zone source de la correction sélectionnée.</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete</source>
        <translation>Supprimer la correction sélectionnée.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Finish</source>
        <translation>Fermer la fenêtre ; les corrections sont conservées pour la prochaine ouverture.</translation>
    </message>
    <message>
        <source>Korrektureinheiten</source>
        <translation>Corrections</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Alle Korrekturen löschen</source>
        <translation>Supprimer toutes les corrections</translation>
    </message>
    <message>
        <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer toutes les corrections ?</translation>
    </message>
    <message>
        <source>Korrektur löschen</source>
        <translation>Supprimer la correction</translation>
    </message>
    <message>
        <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer la correction sélectionnée ?</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Choix de la texture</translation>
    </message>
</context>
<context>
    <name>CToolWindowOpeners</name>
    <message>
        <source>Selective Painter Window</source>
        <translation>Peinture sélective</translation>
    </message>
    <message>
        <source>Der Selective Painter malt Masken über das Ergebnis der Nachbearbeitung. Bitte zuerst ein Bild nachbearbeiten.</source>
        <translation>La peinture sélective peint des masques sur le résultat du post-traitement. Veuillez d&apos;abord post-traiter une image.</translation>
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
        <translation>Le dossier %1 n&apos;est pas accessible : %2</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden: %2</source>
        <translation>Le dossier %1 ne peut pas être créé : %2</translation>
    </message>
    <message>
        <source>%1 ist ein symbolischer Verweis; ein Undo-Punkt folgt ihm nicht</source>
        <translation>%1 est un lien symbolique ; un point d&apos;annulation ne le suit pas</translation>
    </message>
    <message>
        <source>%1 ist kein Ordner</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Nicht alle Dateien des Undo-Punkts in %1 konnten geschrieben werden.</source>
        <translation>Les fichiers du point d&apos;annulation dans %1 n&apos;ont pas tous pu être écrits.</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden.</source>
        <translation>%1 ne peut pas être écrit.</translation>
    </message>
</context>
<context>
    <name>HDRAboutWindow</name>
    <message>
        <source>Über LUMIVEX Halvero</source>
        <translation>À propos de Lumivex Halvero</translation>
    </message>
    <message>
        <source>LUMIVEX About copyright text &amp; links</source>
        <translation>&lt;span&gt;© 2026 Lumivex&lt;/span&gt;&lt;/H4&gt;&lt;p&gt;Tous droits réservés.&lt;br&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Site web de Lumivex Halvero&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About credits Liste</source>
        <translation>&lt;p&gt;Lumivex Halvero est réalisé par l’équipe Lumivex.&lt;/p&gt;&lt;p&gt;Icônes : le jeu d’icônes Silk de Mark James (famfamfam.com), sous la licence Creative Commons Attribution 2.5 (&lt;a href=&quot;https://creativecommons.org/licenses/by/2.5/&quot;&gt;licence&lt;/a&gt;). Les préréglages de dégradé, le logo, les flèches et les curseurs sont nos propres dessins.&lt;/p&gt;&lt;p&gt;Nos remerciements vont aux auteurs des bibliothèques libres citées ci-dessous, sans lesquelles ce programme n’existerait pas.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About License Liste</source>
        <translation>&lt;p&gt;&lt;b&gt;Qt 6&lt;/b&gt; (libQt6Core, libQt6Gui, libQt6Widgets, libQt6Network, libQt6Concurrent, libQt6Xml) : le cadre applicatif de l’interface, utilisé sous la GNU Lesser General Public License version 3 (LGPL 3). Les bibliothèques sont liées dynamiquement et peuvent être remplacées par d’autres compilations de la même version. &lt;a href=&quot;https://www.gnu.org/licenses/lgpl-3.0.html&quot;&gt;Texte de la licence&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;FreeImage&lt;/b&gt; (libfreeimage) : lecture et écriture des fichiers d’image, utilisée sous la FreeImage Public License 1.0 ; FreeImage utilise à son tour libjpeg, libpng, LibRaw, OpenEXR, OpenJPEG, libwebp et JPEG XR, chacune sous sa propre licence. &lt;a href=&quot;https://freeimage.sourceforge.io/license.html&quot;&gt;Texte de la licence&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;LibTIFF&lt;/b&gt; (libtiff) : métadonnées des fichiers TIFF, sous la licence permissive libtiff (de type BSD). &lt;a href=&quot;https://libtiff.gitlab.io/libtiff/project/license.html&quot;&gt;Texte de la licence&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;zlib&lt;/b&gt; (libz) : compression des tampons de projet, sous la licence zlib. &lt;a href=&quot;https://zlib.net/zlib_license.html&quot;&gt;Texte de la licence&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;Chargeur ICD OpenCL&lt;/b&gt; (libOpenCL) : accès aux processeurs graphiques, chargé à l’exécution, sous la licence BSD à 2 clauses.&lt;/p&gt;&lt;p&gt;&lt;b&gt;libglvnd&lt;/b&gt; (libOpenGL, libGLX) : les bibliothèques de répartition OpenGL avec lesquelles l’interface dessine, sous une licence de type MIT.&lt;/p&gt;&lt;p&gt;Les bibliothèques d’exécution C et C++ du système GNU (glibc, libstdc++) sont utilisées sous la LGPL 2.1 et la GPL 3 avec la GCC Runtime Library Exception.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>About Groupbox Credits</source>
        <translation>Remerciements</translation>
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
        <translation>Fermer la fenêtre</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Navigateur de variantes</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Fermer le navigateur</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Ferme le navigateur de variantes sans choix</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Système d&apos;exploitation</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>Une grave erreur de mémoire s&apos;est produite</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>Une grave erreur s&apos;est produite</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Version du client</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>Un fichier projet a été enregistré - ce projet sera chargé automatiquement au prochain démarrage normal du programme.</translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe</source>
        <translation>Série d&apos;expositions trouvée</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe Browser</source>
        <translation>Série d&apos;expositions trouvée : double-cliquez sur l&apos;aperçu pour l&apos;ouvrir comme projet</translation>
    </message>
    <message>
        <source>Als Projekt öffnen</source>
        <translation>Ouvrir comme projet</translation>
    </message>
    <message>
        <source>Belichtungsreihe deaktivieren</source>
        <translation>Désactiver la série</translation>
    </message>
    <message>
        <source>Belichtungsreihe entfernen</source>
        <translation>Retirer la série</translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation>Déplacer l&apos;image dans une nouvelle série</translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation>Couper l&apos;image</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Coller l&apos;image</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Retirer l&apos;image</translation>
    </message>
    <message>
        <source>HDR Berechnung</source>
        <translation>Calcul HDR</translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation>La série d&apos;expositions n&apos;a pas pu être chargée.</translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation>Post-traitement</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Mémoire insuffisante</translation>
    </message>
</context>
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Séries d&apos;expositions</translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation>Dossier source :</translation>
    </message>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Choisir le dossier qui contient les séries d&apos;expositions</translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation>Regroupement :</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Choisir comment les images sont regroupées en séries</translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation>Regroupement automatique</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Images seules</translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation>Groupes de %1 images</translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation>Inclure les sous-dossiers</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Lire aussi les images de tous les sous-dossiers du dossier source</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation>Dossier cible :</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Choisir le dossier des images résultantes</translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Choisir le format des résultats</translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation>Trier les fichiers sur le disque</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Copier seulement les fichiers de chaque série dans le dossier cible sous de nouveaux noms</translation>
    </message>
    <message>
        <source>Namensmaske:</source>
        <translation>Masque de nom :</translation>
    </message>
    <message>
        <source>tooltip Namensmaske LineEdit</source>
        <translation>Masque de nom : chaque suite de # devient le numéro de la série, puis celui de l&apos;image</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Reset Button</source>
        <translation>Vider le masque de nom</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Default Button</source>
        <translation>Utiliser le masque de nom par défaut</translation>
    </message>
    <message>
        <source>Originaldateien löschen</source>
        <translation>Supprimer les fichiers d&apos;origine</translation>
    </message>
    <message>
        <source>tooltip Originaldateien löschen</source>
        <translation>Supprimer les fichiers d&apos;origine après la copie</translation>
    </message>
    <message>
        <source>Unterverzeichnis pro Sequenz anlegen</source>
        <translation>Un sous-dossier par série</translation>
    </message>
    <message>
        <source>tooltip Unterverzeichnis anlegen</source>
        <translation>Créer un sous-dossier dans le dossier cible pour chaque série</translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation>Traitement</translation>
    </message>
    <message>
        <source>HDR Voreinstellung:</source>
        <translation>Préréglage HDR :</translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>Préréglage de fusion HDR pour toutes les séries</translation>
    </message>
    <message>
        <source>PP Voreinstellung:</source>
        <translation>Post-traitement :</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Préréglage de post-traitement pour toutes les séries</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>Mode panorama 360°</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Calculer les images comme panoramas 360° (les bords se rejoignent)</translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation>Optimisation automatique de l&apos;image</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Optimiser automatiquement chaque résultat</translation>
    </message>
    <message>
        <source>Batch Belichtungsreihenbereich</source>
        <translation>Les séries d&apos;expositions trouvées ; un clic droit sur une série ouvre son menu</translation>
    </message>
    <message>
        <source>Button alle Reihen aktivieren</source>
        <translation>Tout activer</translation>
    </message>
    <message>
        <source>alle Reihen aktivieren</source>
        <translation>Activer toutes les séries</translation>
    </message>
    <message>
        <source>Button alle Reihen deaktivieren</source>
        <translation>Tout désactiver</translation>
    </message>
    <message>
        <source>alle Reihen deaktivieren</source>
        <translation>Désactiver toutes les séries</translation>
    </message>
    <message>
        <source>Button 1-Bild Reihen entfernen</source>
        <translation>Retirer les séries d&apos;1 image</translation>
    </message>
    <message>
        <source>1-Bild Reihen entfernen</source>
        <translation>Retirer toutes les séries d&apos;une seule image</translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation>Rétablir les valeurs par défaut du traitement par lots</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Annuler le traitement par lots</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Lancer le traitement par lots</translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Fermer le navigateur</translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext lumivex</source>
        <translation>&lt;b&gt;Navigateur de séries d&apos;expositions&lt;/b&gt;&lt;br&gt;Choisissez un dossier : ses images sont regroupées en séries et affichées avec un aperçu. Double-cliquez sur un aperçu, ou choisissez « Ouvrir comme projet » dans le menu d&apos;une série, pour l&apos;ouvrir.</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext lumivex</source>
        <translation>&lt;b&gt;Traitement par lots&lt;/b&gt;&lt;br&gt;Choisissez les dossiers source et cible : les images sont regroupées en séries, chacune affichée avec un aperçu. Les séries actives sont fusionnées avec le préréglage HDR choisi et enregistrées dans le format choisi.</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation>Veuillez choisir des dossiers source et cible valides...</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation>Choisir le dossier source</translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation>Choisir le dossier cible</translation>
    </message>
    <message>
        <source>Der Quellordner wird nach Dateien durchsucht.</source>
        <translation>Recherche de fichiers dans le dossier source.</translation>
    </message>
    <message>
        <source>Der Quellordner enthält keine Bilddateien.</source>
        <translation>Le dossier source ne contient aucune image.</translation>
    </message>
    <message>
        <source>Order wird nach Belichtungsreihen durchsucht...</source>
        <translation>Recherche de séries d&apos;expositions dans le dossier...</translation>
    </message>
    <message>
        <source>Nicht geladene Dateien:</source>
        <translation>Fichiers non chargés :</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht vorbereitet werden.</source>
        <translation>L&apos;image n&apos;a pas pu être préparée.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Le fichier n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>Previews der gefundenen Belichtungsreihen werden erzeugt...</source>
        <translation>Création des aperçus des séries trouvées...</translation>
    </message>
    <message>
        <source>Belichtungsreihen anpassen oder Berechnung starten</source>
        <translation>Ajustez les séries ou lancez le calcul</translation>
    </message>
    <message>
        <source>Bildersuche abgeschlossen</source>
        <translation>Recherche d&apos;images terminée</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8 bits (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8 bits (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16 bits (*.tiff)</translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation>PNG 16 bits (*.png)</translation>
    </message>
    <message>
        <source>JPEG 2000 16-Bit (*.jp2)</source>
        <translation>JPEG 2000 16 bits (*.jp2)</translation>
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
        <translation>TIFF 32 bits (*.tif32)</translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation>Portable Float Map 32 bits (*.pfm)</translation>
    </message>
    <message>
        <source>(nicht geladen: %1)</source>
        <translation>(non chargés : %1)</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation>Le tri des fichiers par lot est activé.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>starte...</source>
        <translation>démarrage...</translation>
    </message>
    <message>
        <source>Progress Stapelverarbeitung starten</source>
        <translation>Démarrage du traitement par lot</translation>
    </message>
    <message>
        <source>Wird abgebrochen</source>
        <translation>Annulation en cours</translation>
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
        <translation>secondes</translation>
    </message>
    <message>
        <source>Sekunde</source>
        <translation>seconde</translation>
    </message>
    <message>
        <source>abgeschlossen</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>geschätze Restzeit</source>
        <translation>temps restant estimé</translation>
    </message>
    <message>
        <source>Speichere</source>
        <translation>Enregistrement de</translation>
    </message>
    <message>
        <source>Der Name ist kein gültiges UTF-8; die Datei wird nicht geladen.</source>
        <translation>Le nom n&apos;est pas en UTF-8 valide ; le fichier n&apos;est pas chargé.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung beendet: %1 gespeichert, %2 übersprungen, %3 fehlgeschlagen</source>
        <translation>Traitement par lots terminé : %1 enregistré(s), %2 ignoré(s), %3 en échec</translation>
    </message>
    <message>
        <source>Belichtungsreihen-Browser</source>
        <translation>Navigateur de bracketings</translation>
    </message>
    <message>
        <source>Bitte gültigen Quellordner wählen...</source>
        <translation>Veuillez choisir un dossier source valide...</translation>
    </message>
</context>
<context>
    <name>HDRBenchmarkWindow</name>
    <message>
        <source>Benchmark Window Title</source>
        <translation>Test de performance</translation>
    </message>
    <message>
        <source>Benchmark Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow verlassen</source>
        <translation>Arrêter le test de performance et fermer la fenêtre</translation>
    </message>
    <message>
        <source>Ihr Ergebnis</source>
        <translation>Votre résultat</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>points</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Préréglages de pondération</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Préréglages qui fixent en une fois les pondérations de toutes les expositions</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Inclure ou exclure cette exposition de la fusion</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget lumivex</source>
        <translation>Les expositions du bracketing : vignette, carte de pondération, poids et valeur d&apos;exposition de chaque image. Décochez une image pour l&apos;exclure de la fusion, ou définissez-en une comme référence.</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Bracketing de %n image</numerusform>
            <numerusform>Bracketing de %n images</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Bracketing</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Tous égaux</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Selon la luminance</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Selon la concordance</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Selon la luminance et la concordance</translation>
    </message>
    <message>
        <source>HDR WeightPreset Master dominant</source>
        <translation>Image de référence dominante</translation>
    </message>
    <message>
        <source>HDR WeightPreset Hell dominant</source>
        <translation>Images claires dominantes</translation>
    </message>
    <message>
        <source>HDR WeightPreset Dunkel dominant</source>
        <translation>Images sombres dominantes</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>L&apos;exposition telle que chargée</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Carte de pondération : les zones claires contribuent davantage à la fusion</translation>
    </message>
    <message>
        <source>Tooltip Als Master setzen</source>
        <translation>Utiliser cette exposition comme image de référence (pour l&apos;alignement et la suppression des fantômes)</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthétique</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Une exposition synthétique calculée à partir des autres images</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Retirer l&apos;image</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Poids global</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Dans quelle mesure cette exposition contribue à l&apos;image fusionnée</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Valeur d&apos;exposition</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Valeur d&apos;exposition de cette image en IL</translation>
    </message>
    <message>
        <source>%1 EV</source>
        <translation>%1 IL</translation>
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
        <translation>Une nouvelle version est disponible</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Cliquez sur le lien pour la télécharger</translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>Nouveautés</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <extracomment>The homepage&apos;s web address; &quot;CODE_HOMEPAGEURL&quot; stands for the homepage template. A text that is no http or https address opens nothing.</extracomment>
        <translation>(aucune adresse)</translation>
    </message>
    <message>
        <source>UpdatePage URL</source>
        <extracomment>The update page&apos;s web address; &quot;CODE_UPDATEPAGEURL&quot; stands for the update page template. A text that is no http or https address opens nothing.</extracomment>
        <translation>(aucune adresse)</translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Choisir un dégradé prédéfini</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Choisir ce dégradé et fermer la fenêtre</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation>Fermer la fenêtre sans choisir de dégradé</translation>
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
        <translation>V</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation>cumulatif</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Afficher la luminance dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Afficher le canal rouge dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Afficher le canal vert dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Afficher le canal bleu dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Afficher l&apos;histogramme cumulé</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>petit</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>grand</translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>Mpx</translation>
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
        <translation>Mode aperçu activé/désactivé</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Qualité d&apos;affichage : mise à l&apos;échelle lissée (activé) ou rapide (désactivé) de l&apos;aperçu</translation>
    </message>
    <message>
        <source>Luminance Map anzeigen</source>
        <translation>Afficher la carte de luminance</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Afficher/masquer les fonctions supplémentaires</translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation>Recadrer le bracketing</translation>
    </message>
    <message>
        <source>horizontal spiegeln</source>
        <translation>Retourner horizontalement</translation>
    </message>
    <message>
        <source>vertikal spiegeln</source>
        <translation>Retourner verticalement</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen</source>
        <translation>Pivoter de 90° à gauche</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen</source>
        <translation>Pivoter de 90° à droite</translation>
    </message>
    <message>
        <source>Align Verschiebung</source>
        <translation>Aligner le décalage après coup</translation>
    </message>
    <message>
        <source>Align Rotate</source>
        <translation>Aligner la rotation après coup</translation>
    </message>
    <message>
        <source>Align Zoom</source>
        <translation>Aligner le zoom après coup</translation>
    </message>
    <message>
        <source>Align MikroDetail</source>
        <translation>Aligner les micro-détails après coup</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Informations</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Bracketing</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>Méthodes HDR</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>Informations EXIF</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>Histogramme HDR</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Mode expert</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>Lumivex Halvero Start</source>
        <translation>&lt;html&gt;&lt;body style=&quot;text-align:center&quot;&gt;&lt;p&gt;&lt;img src=&quot;images\\startup.png&quot; width=&quot;280&quot;&gt;&lt;/p&gt;&lt;h2&gt;Lumivex Halvero&lt;/h2&gt;&lt;p&gt;Images HDR à partir de bracketings d&apos;exposition : charger, fusionner, mapper les tons, enregistrer.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Retoucher une image :&lt;/b&gt; Fichier &amp;gt; Charger une image... ou faites glisser l&apos;image sur la fenêtre.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Fusionner un bracketing :&lt;/b&gt; Fichier &amp;gt; Charger un bracketing... et choisissez deux prises ou plus de la même scène avec des expositions différentes.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Site web&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Projet enregistré automatiquement</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>Un projet enregistré automatiquement a été trouvé. Voulez-vous le charger ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Page d&apos;accueil</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Ouvrir un projet...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Charger l&apos;exemple</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Enregistrer le projet sous...</translation>
    </message>
    <message>
        <source>lumivex halvero Einzelbild laden...</source>
        <translation>Charger une image...</translation>
    </message>
    <message>
        <source>Belichtungsreihe laden...</source>
        <translation>Charger un bracketing...</translation>
    </message>
    <message>
        <source>Belichtungsreihen-Browser...</source>
        <translation>Navigateur de bracketings...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Enregistrer l&apos;image finale...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Imprimer l&apos;image finale...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;Halvero&apos;-Produktfamilie.</source>
        <translation>Envoie l&apos;image actuelle à l&apos;application choisie de la gamme &apos;Halvero&apos;.</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;Halvero&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Choisissez une application de la gamme &apos;Halvero&apos; pour l&apos;envoi.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Ouvrir l&apos;image finale dans un autre programme</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Créer un point d&apos;annulation</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Rétablir un point d&apos;annulation</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Lecteur de séquence d&apos;images</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Visionneuse panoramique</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>Réglages RAW</translation>
    </message>
    <message>
        <source>Belichtungsreihe bearbeiten</source>
        <translation>Modifier le bracketing</translation>
    </message>
    <message>
        <source>RAW-Entwicklung lumivex...</source>
        <translation>Développement RAW...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Réinitialiser les fenêtres</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>Lumivex Halvero Homepage</source>
        <translation>Site web de Lumivex Halvero</translation>
    </message>
    <message>
        <source>Lumivex Halvero updatePage</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Banc d&apos;essai</translation>
    </message>
    <message>
        <source>Über Lumivex Halvero...</source>
        <translation>À propos de Lumivex Halvero...</translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Raccourcis clavier...</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>Formats RAW pris en charge...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Fenêtre d&apos;informations</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogramme</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Afficher/masquer l&apos;interface</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Importer un module complémentaire</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Supprimer un module complémentaire</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Informations sur les modules complémentaires</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Addons</source>
        <translation>Modules complémentaires</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Fonctions d&apos;image</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>lumivex halvero Einzelbild laden</source>
        <translation>Charger une image</translation>
    </message>
    <message>
        <source>Belichtungsreihe laden</source>
        <translation>Charger un bracketing</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Bilder oder Projedateien laden.</source>
        <translation>Chargez des images ou des fichiers projet.</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calcul du post-traitement</translation>
    </message>
    <message>
        <source>Projekt überschreiben nicht nöglich</source>
        <translation>Impossible d&apos;écraser le projet</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht überschrieben werden.</source>
        <translation>Les projets d&apos;exemple ne peuvent pas être écrasés.</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MonProjet</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Erreur de fichier :</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Charger un projet</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Les fichiers projet ne sont pas compatibles.</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>Les fichiers projet sont incomplets.</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Récupération de l&apos;annulation</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt wurde verändert. Wollen Sie es vorher speichern?</source>
        <translation>Le projet actuel a été modifié. Voulez-vous l&apos;enregistrer d&apos;abord ?</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>est enregistrée au format .tif 8 bits.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>est enregistrée au format .png 8 bits.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>est enregistrée au format .jpg 8 bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>est enregistrée au format .tiff 16 bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>est enregistrée au format .png 16 bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>est enregistrée au format .jp2 16 bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation>est enregistrée au format .ppm 16 bits.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>est enregistrée au format HDR .hdr.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>est enregistrée au format OpenEXR .exr.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>est enregistrée au format .tif32 32 bits.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>est enregistrée au format .pfm 32 bits.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Mémoire insuffisante pour l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Enregistrement réussi</translation>
    </message>
    <message numerus="yes">
        <source>Es können maximal %n Bilder geladen werden.</source>
        <translation>
            <numerusform>Au maximum %n image peut être chargée.</numerusform>
            <numerusform>Au maximum %n images peuvent être chargées.</numerusform>
        </translation>
    </message>
    <message>
        <source>Lumivex Halvero</source>
        <translation>Lumivex Halvero</translation>
    </message>
    <message>
        <source>Vorschau-Hintergrund in der Umgebungsfarbe des Bildes</source>
        <translation>Fond de l&apos;aperçu dans la couleur environnante de l&apos;image</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Bytes (höchstens %2)</source>
        <translation>état de disposition de %1 octets (au plus %2)</translation>
    </message>
    <message>
        <source>Layoutzustand nicht lesbar</source>
        <translation>état de disposition illisible</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Couleur du cadre : ambiante</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Couleur du cadre : carte grise</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Traitement par lots...</translation>
    </message>
    <message>
        <source>32-Bit Stapelverarbeitung...</source>
        <translation>Traitement par lots 32 bits...</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Espace pour les points d&apos;annulation</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>Il reste peu d&apos;espace pour d&apos;autres points d&apos;annulation. Voulez-vous que les points d&apos;annulation soient nettoyés automatiquement ?</translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Chargement refusé</translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation>Aucune nouvelle image ne peut être chargée pendant un calcul.</translation>
    </message>
    <message>
        <source>Sie ist keine gewöhnliche Datei.</source>
        <translation>Ce n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Sie gehört einem anderen Benutzer.</source>
        <translation>Il appartient à un autre utilisateur.</translation>
    </message>
    <message>
        <source>Sie ist größer als 1 MiB.</source>
        <translation>Il dépasse 1 Mio.</translation>
    </message>
    <message>
        <source>Sie liegt nicht im Importordner des Plug-ins.</source>
        <translation>Il ne se trouve pas dans le dossier d’importation du module.</translation>
    </message>
    <message>
        <source>Sie kann nicht gelesen werden.</source>
        <translation>Il ne peut pas être lu.</translation>
    </message>
    <message>
        <source>Übergabedatei abgelehnt</source>
        <translation>Fichier de transfert refusé</translation>
    </message>
    <message>
        <source>Die Übergabedatei „%1“ wurde nicht geladen.</source>
        <translation>Le fichier de transfert « %1 » n’a pas été chargé.</translation>
    </message>
    <message>
        <source>Bilder nicht geladen</source>
        <translation>Images non chargées</translation>
    </message>
    <message>
        <source>Diese Bilder der Übergabedatei liegen nicht in ihrem Importordner und werden nicht geladen:</source>
        <translation>Ces images du fichier de transfert ne se trouvent pas dans son dossier d’importation et ne sont pas chargées :</translation>
    </message>
    <message>
        <source>Rückgabeziel abgelehnt</source>
        <translation>Destination de retour refusée</translation>
    </message>
    <message>
        <source>Das Ergebnis kann nicht nach „%1“ zurückgeschrieben werden: Rückgaben gehen nur als Bilddatei in den Importordner des Plug-ins. Das Ergebnis wird stattdessen an ein externes Programm gesendet.</source>
        <translation>Le résultat ne peut pas être réécrit dans « %1 » : les retours ne se font que sous forme de fichier image dans le dossier d’importation du module. Le résultat est envoyé à un programme externe à la place.</translation>
    </message>
    <message>
        <source>Selective Painter Window</source>
        <translation>Peinture sélective</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer schwebenden Dockgruppe außerhalb jeder Bildschirmgröße</source>
        <translation>état de disposition avec un groupe de panneaux flottant hors de toute taille d&apos;écran</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Dockbereichen (höchstens 4)</source>
        <translation>état de disposition avec %1 zones de panneaux (au plus 4)</translation>
    </message>
    <message>
        <source>Layoutzustand mit dem Dockbereich %1 (erlaubt 0 bis 3)</source>
        <translation>état de disposition avec la zone de panneaux %1 (0 à 3 permis)</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer ungültigen Ecke (%1)</source>
        <translation>état de disposition avec un coin invalide (%1)</translation>
    </message>
    <message>
        <source>Layoutzustand mit einem Bereich von %1 x %2 Pixeln</source>
        <translation>état de disposition avec une zone de %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Layoutzustand mit einem Dock bei %1 mit der Größe %2</source>
        <translation>état de disposition avec un panneau à %1 de taille %2</translation>
    </message>
    <message>
        <source>Layoutzustand mit mehr als %1 verschachtelten Ebenen</source>
        <translation>état de disposition avec plus de %1 niveaux imbriqués</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Einträgen in einem Dockbereich (höchstens %2)</source>
        <translation>état de disposition avec %1 entrées dans une zone de panneaux (au plus %2)</translation>
    </message>
    <message>
        <source>Layoutzustand nennt ein unbekanntes oder doppeltes Dock</source>
        <translation>l&apos;état de disposition nomme un panneau inconnu ou répété</translation>
    </message>
    <message>
        <source>Layoutzustand mit einem schwebenden Dock bei %1, %2 der Größe %3 x %4</source>
        <translation>état de disposition avec un panneau flottant à %1, %2 de taille %3 x %4</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Werkzeugleistenzeilen (höchstens %2)</source>
        <translation>état de disposition avec %1 lignes de barres d&apos;outils (au plus %2)</translation>
    </message>
    <message>
        <source>Layoutzustand mit dem Werkzeugleistenbereich %1 (erlaubt 0 bis 3)</source>
        <translation>état de disposition avec la zone de barres d&apos;outils %1 (0 à 3 permis)</translation>
    </message>
    <message>
        <source>Layoutzustand mit %1 Werkzeugleisten in einer Zeile (höchstens %2)</source>
        <translation>état de disposition avec %1 barres d&apos;outils sur une ligne (au plus %2)</translation>
    </message>
    <message>
        <source>Layoutzustand nennt eine unbekannte oder doppelte Werkzeugleiste</source>
        <translation>l&apos;état de disposition nomme une barre d&apos;outils inconnue ou répétée</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer Werkzeugleiste bei %1 mit der Größe %2</source>
        <translation>état de disposition avec une barre d&apos;outils à %1 de taille %2</translation>
    </message>
    <message>
        <source>Layoutzustand mit einer schwebenden Werkzeugleiste von %1 x %2 Pixeln</source>
        <translation>état de disposition avec une barre d&apos;outils flottante de %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation>Post-traitement</translation>
    </message>
    <message>
        <source>Das Projekt kann zurzeit nicht gelesen werden.</source>
        <translation>Le projet ne peut pas être lu pour le moment.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt wurde nicht gesetzt.</source>
        <translation>Le point d&apos;annulation n&apos;a pas été créé.</translation>
    </message>
    <message>
        <source>Die gemalten Masken (%1 x %2) passen nicht zum Bild (%3 x %4) und werden nicht angewendet.</source>
        <translation>Les masques peints (%1 x %2) ne correspondent pas à l’image (%3 x %4) et ne sont pas appliqués.</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDR Preset custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropie net</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropie normal</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropie doux</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropie très doux</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Distance de luminance net</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Distance de luminance normal</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Distance de luminance doux</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Distance de luminance très doux</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Mélange de couleurs net</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Mélange de couleurs doux</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Mélange de couleurs très doux</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Entropie de luminance net</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Entropie de luminance doux</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Entropie de luminance très doux</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminance RVB net</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminance RVB doux</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminance RVB très doux</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Luminance linéaire net</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Luminance linéaire doux</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Luminance linéaire très doux</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Luminance logarithmique net</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Luminance logarithmique doux</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Luminance logarithmique très doux</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Luminance quadratique net</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Luminance quadratique doux</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Luminance quadratique très doux</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Saturation net</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Saturation doux</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Saturation très doux</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Distance absolue net</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Distance absolue normal</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Distance absolue doux</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Distance absolue très doux</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Détail net</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Détail doux</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Détail très doux</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>Détail RVB net</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>Détail RVB doux</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>Détail RVB très doux</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>Distance absolue RVB net</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>Distance absolue RVB normal</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>Distance absolue RVB doux</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>Distance absolue RVB très doux</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Entropie maximale net</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Entropie maximale normal</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Entropie maximale doux</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Entropie maximale très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Empilement MSE net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Empilement MSE doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Empilement MSE très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Empilement MCE net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Empilement MCE doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Empilement MCE très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Empilement PMSE net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Empilement PMSE doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Empilement PMSE très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Empilement PMCE net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Empilement PMCE doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Empilement PMCE très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Empilement RVB net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Empilement RVB doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Empilement RVB très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Empilement variance net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Empilement variance doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Empilement variance très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Empilement linéaire net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Empilement linéaire doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Empilement linéaire très doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Empilement luminance net</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Empilement luminance doux</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Empilement luminance très doux</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian scharf</source>
        <translation>Suppression des détails (médiane) net</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian normal</source>
        <translation>Suppression des détails (médiane) normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian weich</source>
        <translation>Suppression des détails (médiane) doux</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Révélation des détails (luminance) net</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Révélation des détails (luminance) normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Révélation des détails (luminance) doux</translation>
    </message>
    <message>
        <source>individuell</source>
        <translation>personnalisé</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>sehr weich</source>
        <translation>très doux</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>HDR-Dynamik Optimierung</source>
        <translation>Optimisation de la dynamique HDR</translation>
    </message>
    <message>
        <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation>Il est recommandé d&apos;effectuer l&apos;optimisation de la dynamique HDR en mode aperçu. Faut-il l&apos;activer temporairement ?</translation>
    </message>
    <message>
        <source>HDR Methode</source>
        <translation>Méthode HDR</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Groupbox</source>
        <translation>Mode de fusion des expositions : fusion discrète ou intégrale, avec la métrique de scène de la fusion intégrale</translation>
    </message>
    <message>
        <source>tooltip 32-Bit HDR</source>
        <translation>HDR 32 bits : fusion discrète</translation>
    </message>
    <message>
        <source>tooltip 64-Bit ultra HDR</source>
        <translation>Ultra HDR 64 bits : fusion intégrale</translation>
    </message>
    <message>
        <source>Szenario</source>
        <translation>Scène</translation>
    </message>
    <message>
        <source>Metrik: Tageslicht</source>
        <translation>Métrique : lumière du jour</translation>
    </message>
    <message>
        <source>Metrik: Landschaft</source>
        <translation>Métrique : paysage</translation>
    </message>
    <message>
        <source>Metrik: blaue Stunde</source>
        <translation>Métrique : heure bleue</translation>
    </message>
    <message>
        <source>Metrik: Architektur</source>
        <translation>Métrique : architecture</translation>
    </message>
    <message>
        <source>Metrik: Innenraum</source>
        <translation>Métrique : intérieur</translation>
    </message>
    <message>
        <source>Metrik: Nachtaufnahme</source>
        <translation>Métrique : prise de nuit</translation>
    </message>
    <message>
        <source>Metrik: Innen &amp; Außen</source>
        <translation>Métrique : intérieur et extérieur</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Metric Combobox</source>
        <translation>Le type de scène pour lequel la fusion intégrale est réglée</translation>
    </message>
    <message>
        <source>Diskrete Fusion (standard)</source>
        <translation>Fusion discrète (standard)</translation>
    </message>
    <message>
        <source>Integrale Fusion (Ultra HDR)</source>
        <translation>Fusion intégrale (ultra HDR)</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Combobox</source>
        <translation>Choisir le mode de fusion</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>Préréglages HDR</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Combinaisons prêtes à l&apos;emploi de méthode de fusion et de lissage</translation>
    </message>
    <message>
        <source>tooltip HDRSmoothing Groupbox</source>
        <translation>Intensité du lissage des cartes de pondération</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Suppression des fantômes</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Supprime les fantômes des objets qui ont bougé entre les expositions</translation>
    </message>
    <message>
        <source>Automatisch optimieren</source>
        <translation>Optimiser automatiquement</translation>
    </message>
    <message>
        <source>Tooltip DeGhost Optmize Button</source>
        <translation>Rechercher les réglages de suppression des fantômes les mieux adaptés à ce bracketing</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Utiliser le MTB local</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Détecter les objets en mouvement avec des bitmaps de seuil médian locaux</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Type d&apos;objets en mouvement pour la détection locale</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Paysage/ciel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Rues/bâtiments</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Personnes/animaux</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Voitures de sport/feu</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Intensité de la suppression des fantômes</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Netteté de la délimitation des zones corrigées</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Traiter le bracketing comme un panorama (raccord aux bords gauche et droit)</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Carte de profondeur</translation>
    </message>
    <message>
        <source>Tiefenkarte invertieren</source>
        <translation>Inverser la carte de profondeur</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte invertieren checkbox</source>
        <translation>Échanger proche et lointain dans la carte de profondeur</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Lissage de la carte de profondeur</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Smooth Slider</source>
        <translation>Intensité du lissage de la carte de profondeur</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Enregistrer la carte de profondeur</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte speichern button</source>
        <translation>Enregistrer la carte de profondeur en niveaux de gris</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>Dynamique HDR</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>HDR Dynamik Slider Tooltip</source>
        <translation>Intensité de la compression de la plage dynamique</translation>
    </message>
    <message>
        <source>Hochkontrast</source>
        <translation>Contrasté</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Hochkontrast Button</source>
        <translation>Régler la courbe de dynamique pour un contraste élevé</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation>Optimal</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Optimal Button</source>
        <translation>Régler la courbe de dynamique sur la valeur optimale pour ce bracketing</translation>
    </message>
    <message>
        <source>Komprimiert</source>
        <translation>Compressé</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Komprimiert Button</source>
        <translation>Régler la courbe de dynamique pour une forte compression</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik Label Tooltip</source>
        <translation>La courbe de dynamique HDR</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik anzeige</source>
        <translation>Contraste de l&apos;image fusionnée</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Exporter -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Terminer et transmettre le résultat à Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Exporter -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Terminer et transmettre le résultat à Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Exporter -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Terminer et transmettre le résultat à Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Annuler l&apos;export</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget lumivex</source>
        <translation>Choisissez comment les expositions sont fusionnées : méthode de fusion et ses curseurs, préréglages, mode de fusion, suppression des fantômes, carte de profondeur et courbe de dynamique HDR.</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur aktivieren?</source>
        <translation>Activer la suppression automatique des fantômes ?</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur deaktivieren?</source>
        <translation>Désactiver la suppression automatique des fantômes ?</translation>
    </message>
    <message>
        <source>Automatische Geisterbild-Optimierung</source>
        <translation>Optimisation automatique de la suppression des fantômes</translation>
    </message>
    <message>
        <source>Es wird empfohlen die Optimierung der Geisterbildkorektur im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation>Il est recommandé d&apos;effectuer l&apos;optimisation de la suppression des fantômes en mode aperçu. Faut-il l&apos;activer temporairement ?</translation>
    </message>
    <message>
        <source>%1 Glättung</source>
        <translation>Lissage %1</translation>
    </message>
    <message>
        <source>32-Bit HDR</source>
        <translation>HDR 32 bits</translation>
    </message>
    <message>
        <source>64-Bit ultra HDR</source>
        <translation>HDR ultra 64 bits</translation>
    </message>
    <message>
        <source>Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht. Die automatische Geisterbildkorrektur nimmt jeden Bildbereich, der von der Master-Belichtung abweicht, aus der Master-Belichtung. Bei einer unbewegten Belichtungsreihe vom Stativ kann das Ergebnis dadurch weitgehend der Master-Belichtung allein entsprechen. Geisterbildkorrektur jetzt aktivieren?</source>
        <translation>Les poids actuels, y compris ceux peints à la main, seront supprimés. La suppression automatique des fantômes prend chaque zone qui diffère de l&apos;exposition maître dans l&apos;exposition maître seule. Sur une série immobile prise sur trépied, le résultat peut donc se rapprocher de l&apos;exposition maître seule. Activer la suppression des fantômes maintenant ?</translation>
    </message>
    <message>
        <source>Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht und die Belichtungsreihe wird ohne Geisterbildkorrektur neu berechnet. Geisterbildkorrektur jetzt deaktivieren?</source>
        <translation>Les poids actuels, y compris ceux peints à la main, seront supprimés et la série sera fusionnée à nouveau sans suppression des fantômes. Désactiver la suppression des fantômes maintenant ?</translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation>Post-traitement</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Button</source>
        <translation>Passer au post-traitement : les préréglages montrent votre image dans chaque rendu, le mode expert l&apos;affine.</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Dia-Scan</source>
        <translation>Numérisation de diapositive</translation>
    </message>
    <message>
        <source>Durchschnitt</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Débruitage</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropie</translation>
    </message>
    <message>
        <source>Farbmix</source>
        <translation>Mélange de couleurs</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Halo-Anpassung</source>
        <translation>Correction du halo</translation>
    </message>
    <message>
        <source>Luminanz-Schärfe</source>
        <translation>Netteté de luminance</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nuit</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Nuit-jour</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>absolute Distanz</source>
        <translation>Distance absolue</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>dur</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>logarithmische Luminanz</source>
        <translation>Luminance logarithmique</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Intensité de la réduction du bruit dans l&apos;image fusionnée</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>Intensité du lissage des cartes de pondération</translation>
    </message>
    <message>
        <source>tooltip Halo Anpassung</source>
        <translation>Réduit les halos le long des contours marqués</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Équilibre entre pondération de nuit et de jour</translation>
    </message>
    <message>
        <source>tooltip Radius</source>
        <translation>Rayon du voisinage examiné par la méthode</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRabsdist</source>
        <translation>Pondère selon l&apos;écart entre la luminosité d&apos;un pixel et la luminosité visée. Simple et rapide, avec un résultat naturel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRentropy</source>
        <translation>Pondère chaque exposition selon la luminosité de ses pixels et privilégie les tons bien exposés, loin du noir et du blanc. Une méthode équilibrée pour la plupart des scènes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgbabsdist</source>
        <translation>Comme la distance absolue, mais mesurée sur le canal de couleur le plus clair plutôt que sur la luminosité, pour qu&apos;aucune couleur ne sature. Prévu pour les diapositives et négatifs numérisés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgrbgb</source>
        <translation>Privilégie les pixels dont les canaux de couleur diffèrent nettement, pondérés selon leur luminosité. Donne des couleurs riches, pour les couchers de soleil et les sujets colorés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRaverage</source>
        <translation>Toutes les expositions comptent autant : le résultat est leur simple moyenne. Calme et peu bruité, adapté aux séries peu contrastées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRdetail</source>
        <translation>Retient de chaque exposition les zones les plus détaillées en luminosité et en couleur. Donne une image particulièrement nette et détaillée.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRloglinear</source>
        <translation>Juge chaque pixel d&apos;après les écarts logarithmiques de luminosité avec son voisinage. Garde des transitions douces et convient aux scènes très contrastées.</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Einstellungen</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation>Automatismes</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Rétablir les réglages par défaut</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Confirmer les réglages et fermer la fenêtre</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Abandonner les modifications et fermer la fenêtre</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Appliquer les réglages sans fermer la fenêtre</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation>Cette modification prendra effet après le redémarrage du programme.</translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation>Désactiver les demandes de confirmation est dangereux.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>Nom de fichier</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>Automatismes : ce que le programme fait de lui-même, comme réinitialiser les méthodes HDR, les demandes de confirmation et les points d&apos;annulation.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung lumivex</source>
        <translation>Calcul : qualité, fréquence d&apos;échantillonnage, options HDR et de mappage des tons, conversion de luminance.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>Formats de fichier : qualité et compression des fichiers JPEG, TIFF et PNG enregistrés.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm lumivex</source>
        <translation>Programme : dossiers par défaut, langue, gamma HDR, projets, annulation et taille d&apos;aperçu.</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>Afficher ou masquer les infobulles de toutes les fenêtres.</translation>
    </message>
    <message>
        <source>HDROptionsWindow GammaConversion</source>
        <translation>Gamma appliqué lors du chargement et de l&apos;enregistrement des images à virgule flottante.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>Compression des fichiers projet.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>Taille de l&apos;aperçu avec lequel le programme calcule.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Des réglages de qualité plus élevés demandent nettement plus de temps de calcul.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Qualité de calcul</translation>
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
        <translation>Superquadrique</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>petit</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>grand</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Aperçu de la qualité de calcul</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Fréquence d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>ultra</source>
        <translation>ultra</translation>
    </message>
    <message>
        <source>extrem</source>
        <translation>extrême</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultime</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Nombre d&apos;échantillons par pixel : plus élevé, plus lisse et plus lent</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>Options HDR</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Mode de lissage</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinéaire</translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation>Trilinéaire</translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation>Quadrilinéaire</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Interpolation des cartes de pondération lors du lissage</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation>Courbe d&apos;exposition</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Aperçu de la courbe d&apos;exposition</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Options de mappage des tons</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Itérations</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Nombre de passes d&apos;affinage du mappage des tons</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Conversion de luminance</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Utilisateur</translation>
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
        <translation>Poids du rouge, du vert et du bleu dans la luminance</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Aperçu de la pondération de luminance</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Attention : densité d&apos;échantillonnage niveau 5</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Attention : densité d&apos;échantillonnage niveau 6</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation>petit fichier</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>Qualité JPEG : plus élevée, fichiers plus gros et moins d&apos;artefacts</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>JPEG optimisé</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Optimiser les tables de Huffman (fichiers un peu plus petits)</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Enregistrer en JPEG progressif</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Les fichiers JPEG progressifs s&apos;affichent progressivement au chargement</translation>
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
        <translation>non compressé</translation>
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
        <translation>Compression des fichiers TIFF enregistrés</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>compression rapide</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>compression normale</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>compression maximale</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Compression des fichiers PNG enregistrés</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelacé</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>Enregistrer les fichiers PNG entrelacés</translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation>Affichage principal</translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation>Première image affichée :</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>Image HDR</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Mappage des tons/post-traitement</translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Image affichée en premier après la fusion</translation>
    </message>
    <message>
        <source>HDR-Algorithmen</source>
        <translation>Méthodes HDR</translation>
    </message>
    <message>
        <source>HDR-Algorithmen zurücksetzen</source>
        <translation>Réinitialiser les méthodes HDR</translation>
    </message>
    <message>
        <source>Tooltip HDRAlgorithmReset CheckBox</source>
        <translation>Rétablir les méthodes de fusion par défaut à chaque réinitialisation des fenêtres</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation>Demandes de confirmation</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Toujours afficher les demandes de confirmation</translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Demander avant les opérations qui abandonnent du travail</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation>Points d&apos;annulation automatiques</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>Point d&apos;annulation automatique avant le développement RAW</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Créer un point d&apos;annulation avant l&apos;ouverture de la fenêtre de développement RAW</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>Point d&apos;annulation automatique avant le pinceau HDR</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Créer un point d&apos;annulation avant l&apos;ouverture du pinceau HDR</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>Point d&apos;annulation automatique avant la correction des défauts du capteur</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Créer un point d&apos;annulation avant la correction des défauts du capteur</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>Point d&apos;annulation automatique avant la peinture sélective</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Créer un point d&apos;annulation avant la peinture sélective</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Préparation des images</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Afficher la préparation des images à l&apos;importation</translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Afficher la fenêtre de développement RAW lors de l&apos;importation des images</translation>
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
        <translation>Projets</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Dossier par défaut des projets</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Bracketings</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Dossier par défaut des bracketings</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Images uniques</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Dossier par défaut des images uniques</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Images finales</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Dossier par défaut des images finales enregistrées</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Dossiers par défaut</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Options gamma</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>Valeur gamma HDR</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma appliqué aux images à virgule flottante</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Utilisé uniquement avec les formats d&apos;image à virgule flottante.</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>Gamma HDR dans l&apos;affichage de l&apos;image</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Appliquer aussi le gamma HDR à l&apos;aperçu</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Langue d&apos;affichage</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Nécessite un redémarrage du programme.</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>Accélération GPU</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>Utiliser OpenCL</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>Activer ou désactiver OpenCL</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL non disponible</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Infobulles</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Activer les infobulles</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Activer ou désactiver les infobulles</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Niveau de compression des projets enregistrés : plus élevé, fichiers plus petits mais plus lent</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Stockage des annulations</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Enregistrer les niveaux d&apos;annulation dans les projets</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>Niveaux d&apos;annulation maximum</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>illimité</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Nombre de points d&apos;annulation conservés</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>Espace disque libre minimum</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> Go</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Aucun point d&apos;annulation n&apos;est écrit si l&apos;espace disque libre est inférieur à cette valeur</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Taille de l&apos;aperçu</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Taille de l&apos;aperçu</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>Pixels 1:1</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Calculer l&apos;aperçu pixel par pixel (exact, plus lent)</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>rapide</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Calculer un aperçu réduit (plus rapide)</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>mégapixels</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Taille de l&apos;aperçu réduit en mégapixels</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>Programmes externes</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Format d&apos;export :</translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif)</source>
        <translation>TIFF 32 bits (*.tif)</translation>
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
        <translation>Format de fichier dans lequel les images sont transmises aux programmes externes</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Enregistrer les fichiers exportés dans le dossier d&apos;origine</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Écrire les fichiers exportés à côté des images d&apos;origine</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>Préfixe de fichier :</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Saisir le préfixe</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>Suffixe de fichier :</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Saisir le suffixe</translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Éditeur d&apos;images</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Éditeur d&apos;images CS6</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Éditeur d&apos;images LR4</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Éditeur d&apos;images ELE11</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Programme avec lequel l&apos;image finale est ouverte</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Choisir un programme</translation>
    </message>
    <message>
        <source>Programme (*)</source>
        <translation>Programmes (*)</translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Qualité de calcul des filtres : plus élevée, plus fine et plus lente</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Forme des noyaux de filtre : petite, ronde ; grande, carrée</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Luminosité de la courbe d&apos;exposition utilisée par l&apos;optimisation HDR</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Part du rouge dans la luminance</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Part du vert dans la luminance</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Part du bleu dans la luminance</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>L&apos;aperçu couleur converti en luminance</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten nicht gespeichert</source>
        <translation>Les projets ne conservent pas les points d&apos;annulation : un projet ouvert commence avec une chronologie vide.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Visionneuse panoramique</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Rétablir la direction de vue et le zoom</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Inverser le sens vertical de la souris</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Inverser le sens horizontal de la souris</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Faire pivoter la vue automatiquement</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Fermer la visionneuse panoramique</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>eSplGradation custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Surexposé</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Sous-exposé</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Compresser</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Étendre</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Compresser fortement</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Surétendre</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Lumière vive</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Ombres profondes</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Œuvre d&apos;art</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Inversé</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Hautes lumières et ombres</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Montée régulière</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Décroissant vers les hautes lumières</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Protéger les hautes lumières</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Protéger les ombres</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Protéger les hautes lumières et les ombres</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Tons moyens accentués</translation>
    </message>
    <message>
        <source>Pipette</source>
        <translation>Prélever une couleur dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Cliquez sur une position dans l&apos;aperçu</translation>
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
        <translation>Éclaircir</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Obscurcir</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Double intensité</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Cubique</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euclidien</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Négation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Addition inverse</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Superposition</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Lumière tamisée</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Lumière crue</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lumière linéaire</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Lumière vive</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lumière ponctuelle</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Densité couleur -</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Densité couleur +</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Densité linéaire -</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Densité linéaire +</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Réfléchir</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Étendre la couleur</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Compresser la couleur</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Mélange maximal</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Division quadratique</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phénix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Parcourir les modes de fusion avec aperçus</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Opacité du résultat du filtre</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Modifier les zones sur lesquelles le filtre agit</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Copier les zones</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Coller les zones</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Supprimer les zones</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Choisir une texture</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>aucun paramètre disponible</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finaliser</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>N&apos;affiche que les réglages nécessaires pour finaliser l&apos;image</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Affiche la pile d&apos;effets du préréglage avec tous ses paramètres</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Exporter -&gt; Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Exporter -&gt; Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Exporter -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>Algorithmes HDR</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Mappage des tons</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Filtres de post-traitement</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>tout activer</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Filtres de contours</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Filtres géométriques</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Filtres d&apos;exposition</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Filtres de couleur</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Filtres de lissage</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>Filtres artistiques</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>tout désactiver</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Conversion en niveaux de gris</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Type de film</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Effet de lumière</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Crépuscule</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nuit</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Protection des détails</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Assistant de structure</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Assistant d&apos;optimisation</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Rayures/poussières du capteur</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation>Animations web</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>Filtres choisis</translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>Les effets du préréglage choisi, appliqués de haut en bas</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>Mode panorama 360°</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Traite les bords gauche et droit comme joints (panorama 360°)</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Afficher ou masquer le rayon dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget lumivex</source>
        <translation>&lt;b&gt;Post-traitement&lt;/b&gt; : mappage des tons et filtres du préréglage choisi. </translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget PanoramaMode</source>
        <translation>En mode panorama, les bords gauche et droit de l&apos;image sont joints.</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Mode expert</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Coller les géométries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Coller toutes les géométries du presse-papiers ?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Supprimer toutes les géométries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Supprimer toutes les géométries de cet effet ?</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Revenir à aucun type de film</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Afficher chaque type de film comme variante et en choisir un</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>L’aspect d’un film photographique pour le résultat</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Appliquer le type de film avant les filtres de post-traitement</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Appliquer le type de film après les filtres de post-traitement</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Intensité du type de film</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Quantité de grain du film</translation>
    </message>
    <message>
        <source>tooltip HDR Algorithmen</source>
        <translation>Mode de fusion, scénario et méthode de fusion de l’image HDR&#xa0;; chaque changement refusionne la série</translation>
    </message>
    <message>
        <source>Tooltip HDR64 Fusion Metric Browser Button</source>
        <translation>Afficher chaque scénario comme variante et en choisir un</translation>
    </message>
    <message>
        <source>Algorithmus</source>
        <translation>Méthode</translation>
    </message>
    <message>
        <source>Tooltip HDR-Algorithmen Browser Button</source>
        <translation>Afficher chaque méthode HDR comme variante et en choisir une</translation>
    </message>
    <message>
        <source>Tooltip Algorithm ComboBox</source>
        <translation>La méthode qui fusionne la série</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Terminer et renvoyer le résultat à Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Terminer et renvoyer le résultat à Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Terminer et renvoyer le résultat à Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Annuler : fermer l&apos;éditeur sans rien renvoyer</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Aucun filtre coloré</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>Filtre blanc (aucun filtre coloré)</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Filtre rouge</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Filtre orange</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Filtre jaune</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Filtre vert</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Filtre cyan</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Filtre bleu</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Filtre violet</translation>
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
        <translation>Teinte du filtre coloré de la conversion en noir et blanc</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Intensité du filtre coloré</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Caractère de la lumière du mappage tonal</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Mappage tonal pour la lumière du jour</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Mappage tonal pour le crépuscule</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Mappage tonal pour les prises de nuit</translation>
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
        <translation>Protège les détails fins aux bords du mappage tonal</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>Aucun type de scène</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Type de scène : prairie et paysage</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organique</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>ciel bleu</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>nuages/brouillard</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>autres</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Type de scène : vieille ville</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>ciel</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>bois/pierre</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>béton/nuages</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Type de scène : plage</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>sable</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>eau/ciel</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>nuages/écume</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Type de scène : fleurs</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>fleurs</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Type de scène : forêt</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>feuillage vert</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>feuillage d&apos;automne</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>ciel/nuages</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Type de scène : désert</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>sable/pierre</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Type de scène : montagnes enneigées</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>neige/nuages</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Classes selon la netteté</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>netteté élevée</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>netteté moyenne</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>netteté faible</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Classes selon la luminosité</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>hautes lumières</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>tons moyens</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>ombres</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Classes selon la force des couleurs</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>couleur vive</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>couleur normale</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>couleur faible</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Types de scène : chaque classe d&apos;image reçoit sa propre intensité de structure</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Afficher les classes d&apos;image détectées</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Mettre toutes les valeurs de classe à 0 %</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Mettre toutes les valeurs de classe à 100 %</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0 %</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Intensité de structure de cette classe d&apos;image</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Lissage des limites entre classes</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Virages de couleur</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Vire l&apos;image vers une couleur et sa complémentaire</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Aucun virage de couleur</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Virage de couleur 1</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Virage de couleur 2</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Virage de couleur 3</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Virage de couleur 4</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Virage de couleur 5</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Virage de couleur 6</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Virage de couleur 7</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Virage de couleur 8</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Opacité du virage</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Saturation des couleurs du virage</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Teinte de la couleur du virage</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Enregistre une animation du résultat pour le web</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titre :</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Titre de l&apos;animation web</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Auteur :</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Auteur de l&apos;animation web</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation>Qualité JPEG</translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>Qualité JPEG des images de l&apos;animation</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation>Enregistrer l&apos;animation web</translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Enregistre l&apos;animation web</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>Réduction du bruit optimale</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Réduire automatiquement le bruit de façon optimale</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>plus faible</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>plus forte</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Réduction du bruit plus faible ou plus forte que l&apos;optimum</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>Tonalité optimale</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Optimiser automatiquement la répartition de la luminosité (gamma)</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Tonalité plus sombre ou plus claire que l&apos;optimum</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>Clarté optimale</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Régler automatiquement le contraste de façon optimale</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Clarté plus faible ou plus forte que l&apos;optimum</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>Vibrance optimale</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Optimiser automatiquement la dynamique des couleurs</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Dynamique des couleurs plus faible ou plus forte que l&apos;optimum</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>Netteté optimale</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Accentuer automatiquement la netteté de façon optimale</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Netteté plus faible ou plus forte que l&apos;optimum</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Type d&apos;optimisation : naturel</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Type d&apos;optimisation : brillant</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Type d&apos;optimisation : fin</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Type d&apos;optimisation : doux</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Type d&apos;optimisation : intense</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Type d&apos;optimisation : couleurs sourdes</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Type d&apos;optimisation : high key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Type d&apos;optimisation : low key</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Optimiser automatiquement le bruit, la tonalité, la clarté, la dynamique des couleurs et la netteté</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Parcourir les types d&apos;optimisation avec aperçus</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Type d&apos;optimisation</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Supprimer tous les écarts par rapport à l&apos;optimum</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Tout activer</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Activer toutes les optimisations</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Tout désactiver</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Désactiver toutes les optimisations</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>Intensité de l&apos;optimisation</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Supprimer toutes les tendances ?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Faut-il supprimer toutes les tendances ?</translation>
    </message>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation>Activer les optimisations ?</translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation>Pour bien comparer les préréglages de l&apos;assistant d&apos;optimisation, les optimisations de tonalité et de clarté devraient être actives. Voulez-vous activer ces optimisations ?</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Supprimer rayures et taches du capteur avec des tampons de correction.</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Ouvrir la fenêtre de correction</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Ouvrir la fenêtre de correction sur le résultat actuel.</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Activer ou désactiver les corrections.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combiner des préréglages</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Préréglage A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Préréglage B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Le premier préréglage de la combinaison</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Le second préréglage de la combinaison</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Le résultat : les effets de A suivis de ceux de B</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Additionner</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Combiner</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Combiner maintenant</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Annuler la combinaison</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>Les effets du préréglage B s&apos;appliquent après ceux du préréglage A.</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Saisissez un nom :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Zusammen hätten die beiden Voreinstellungen %1 Operatoren; eine Voreinstellung hat höchstens %2. Bitte eine kürzere Kombination wählen.</source>
        <translation>Ensemble, les deux préréglages auraient %1 opérateurs ; un préréglage en contient au plus %2. Veuillez choisir une combinaison plus courte.</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Duplizieren</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Enregistrer les réglages</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Nach oben schieben</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Nach unten schieben</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Réinitialiser le préréglage</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Voulez-vous vraiment réinitialiser le préréglage « %1 » ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Renommer le préréglage</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Saisissez un nouveau nom :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Copier le préréglage</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Saisissez un nom :</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Copie</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Supprimer le préréglage</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer le préréglage « %1 » ?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Critical error</source>
        <translation>Erreur critique</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>Aucun préréglage de post-traitement trouvé ! Veuillez réinstaller le programme...</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation>Naturel</translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation>Surréaliste</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation>Paysage</translation>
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
        <translation>Artistique</translation>
    </message>
    <message>
        <source>Farbtreue</source>
        <translation>Couleurs fidèles</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Exporter le préréglage</translation>
    </message>
    <message>
        <source>HTML-Galerie erstellen</source>
        <translation>Créer une galerie HTML</translation>
    </message>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combiner des préréglages</translation>
    </message>
    <message>
        <source>Varianten durchsuchen</source>
        <translation>Parcourir les variantes</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget lumivex</source>
        <translation>&lt;b&gt;Préréglages&lt;/b&gt; : cliquez sur une image pour appliquer son préréglage à l&apos;image HDR.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Cliquez pour appliquer ce préréglage à l&apos;image</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>Mon préréglage</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Préréglages importés :</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Préréglages déjà présents :</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Préréglages incompatibles :</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Préréglages endommagés :</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Préréglages appartenant à des modules :</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation>Mode aperçu ?</translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation>Créer la galerie à la taille de l&apos;aperçu ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choisir le dossier d&apos;enregistrement</translation>
    </message>
    <message>
        <source>HDR Ergebnis</source>
        <translation>Résultat HDR</translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation>Annuler le calcul ?</translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation>Voulez-vous vraiment annuler la création de la galerie ?</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Appareil photo</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>created with</source>
        <translation>créé avec</translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation>Sélection vide</translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation>Aucun préréglage n&apos;est sélectionné pour le moment</translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation>Beaucoup d&apos;images à calculer</translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation>Un très grand nombre de préréglages sont actifs pour le navigateur. Voulez-vous vraiment tous les calculer ?</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progression</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>Une erreur s&apos;est produite : consulter le journal ou continuer</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>RAW-Entwicklung lumivex</source>
        <translation>Développement RAW</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Type d&apos;image</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Le type de sujet : règle la mise à l&apos;échelle, la balance des blancs, le débruitage et l&apos;exposition en conséquence</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Prise de nuit</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Voûtes anciennes</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Prises d&apos;intérieur</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Plantes</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Eau</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Prise macro</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Mise à l&apos;échelle</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Mise à l&apos;échelle de l&apos;image RAW au chargement</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Échelle en pourcentage</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>B-spline du premier ordre</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>bilinéaire</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>B-spline cubique</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>cubique</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>filtre sinc</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Méthode d&apos;interpolation de la mise à l&apos;échelle</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Espace colorimétrique</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Espace colorimétrique dans lequel l&apos;image RAW est développée</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>Espace colorimétrique RAW</translation>
    </message>
    <message>
        <source>Colorspace sRGB</source>
        <translation>sRVB</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB</source>
        <translation>Adobe RVB</translation>
    </message>
    <message>
        <source>Colorspace ProPhoto RGB</source>
        <translation>ProPhoto RVB</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB</source>
        <translation>Apple RVB</translation>
    </message>
    <message>
        <source>Colorspace Best RGB</source>
        <translation>Best RVB</translation>
    </message>
    <message>
        <source>Colorspace Wide Gamut RGB</source>
        <translation>Wide Gamut RVB</translation>
    </message>
    <message>
        <source>Colorspace Colormatch RGB</source>
        <translation>ColorMatch RVB</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB</source>
        <translation>NTSC RVB</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB</source>
        <translation>PAL/SECAM RVB</translation>
    </message>
    <message>
        <source>Colorspace Beta RGB</source>
        <translation>Beta RVB</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB</source>
        <translation>Bruce RVB</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB</source>
        <translation>CIE RVB</translation>
    </message>
    <message>
        <source>Colorspace Don RGB 4</source>
        <translation>Don RVB 4</translation>
    </message>
    <message>
        <source>Colorspace ECI RGB</source>
        <translation>ECI RVB</translation>
    </message>
    <message>
        <source>Colorspace Ekta Space PS5</source>
        <translation>Ekta Space PS5</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB</source>
        <translation>SMPTE-C RVB</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>Balance des blancs</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Balance des blancs du développement RAW</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Source lumineuse pour laquelle les couleurs sont équilibrées</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatique</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Bougie</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>Ampoule 60 W</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>Ampoule 100 W</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>Ampoule 200 W</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Lampe halogène</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Tube fluorescent</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Soleil du matin/du soir</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Soleil de matinée/d&apos;après-midi</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Soleil de midi</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>Ciel couvert</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Brouillard</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Ciel bleu (ombre)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>Lumière du ciel nord</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Température de couleur</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Température de couleur en kelvins</translation>
    </message>
    <message>
        <source>Exif Orientierung in RAW-Dateien</source>
        <translation>Orientation EXIF dans les fichiers RAW</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Groupbox</source>
        <translation>Utiliser la balise d&apos;orientation de l&apos;appareil des fichiers RAW</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>Rotation automatique</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Redresser les images RAW selon l&apos;orientation enregistrée par l&apos;appareil</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Réduction du bruit</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Réduction du bruit du développement RAW</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Réduction du bruit normale (rapide)</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Réduction du bruit approfondie</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>La réduction du bruit la plus approfondie (lente)</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Quantité de détails conservée par la réduction du bruit</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>Débruiter davantage les images sombres</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Réduire davantage le bruit dans les expositions sombres</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Corriger les pixels chauds</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Supprimer les pixels lumineux bloqués du capteur</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Optimisation de l&apos;exposition</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimiser les valeurs d&apos;exposition du bracketing</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Optimiser l&apos;exposition</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Ajuster automatiquement les valeurs d&apos;exposition du bracketing</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>Optimiser les couleurs des zones sombres</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Corriger les dominantes de couleur dans les zones sombres</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Extraire les détails des hautes lumières</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Récupérer les détails dans les zones claires</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>Utiliser les données brutes du capteur (RAW)</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Fusionner à partir des données brutes non traitées du capteur</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignement</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Aligner les expositions d&apos;un bracketing pris à main levée</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Alignement rapide avec une précision moindre</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Alignement normal</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Alignement précis</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>L&apos;alignement le plus précis (lent)</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>Recadrage auto. des images alignées</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Couper les bords laissés vides par l&apos;alignement</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation :</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation qui réduit les artefacts d&apos;alignement</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>Aucune interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Quadratique</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Cubique</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>Courbe en S</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>Courbe en S quadratique</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>Courbe en S cubique</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Corriger le décalage</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Corriger un décalage entre les expositions</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Corriger la rotation de l&apos;appareil</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Corriger une rotation de l&apos;appareil entre les expositions</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Corriger le zoom de l&apos;appareil</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Corriger mouvement/cisaillement/rotation</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Corriger les mouvements locaux, cisaillements et rotations entre les expositions</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Corriger les micro-détails</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Aligner les plus fins détails des expositions</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Précision de l&apos;alignement des expositions</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Rayon de recherche</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Distance de recherche de l&apos;alignement</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>Utiliser l&apos;algorithme génétique</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Rechercher l&apos;alignement avec un algorithme génétique (plus lent, plus robuste)</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Suppression des fantômes</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Supprime les fantômes des objets qui ont bougé entre les expositions</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Utiliser le MTB local</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Détecter les objets en mouvement avec des bitmaps de seuil médian locaux</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Type d&apos;objets en mouvement pour la détection locale</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Paysage/ciel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Rues/bâtiments</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Personnes/animaux</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Voitures de sport/feu</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Intensité de la suppression des fantômes</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Netteté de la délimitation des zones corrigées</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Traiter le bracketing comme un panorama (raccord aux bords gauche et droit)</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Rétablir les réglages de développement RAW par défaut</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Toujours afficher la fenêtre</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Afficher cette fenêtre à chaque chargement d&apos;un bracketing</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Confirmer les réglages et développer les images</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumivex Topic</source>
        <translation>Préparation des images</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumivex</source>
        <translation>Réglages de chargement du bracketing : type d&apos;image, mise à l&apos;échelle, espace colorimétrique, balance des blancs, réduction du bruit, optimisation de l&apos;exposition et alignement.</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>Redresse les images RAW selon l&apos;orientation enregistrée par l&apos;appareil.</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>Appareils photo pris en charge</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Fabricant :</translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>Afficher seulement les appareils de ce fabricant</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation>tous les fabricants</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>ouvrir le navigateur</translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Ouvrir la liste des appareils pris en charge dans le navigateur web</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Fermer la fenêtre des appareils pris en charge</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Appareils RAW pris en charge</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation>Filtre de recherche</translation>
    </message>
</context>
<context>
    <name>HDRShortcutWindow</name>
    <message>
        <source>[Menu]newprojectact</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>[Menu]openProjectAct</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAct</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAsAct</source>
        <translation>Enregistrer le projet sous</translation>
    </message>
    <message>
        <source>[Menu]loadImageAct</source>
        <translation>Charger une image</translation>
    </message>
    <message>
        <source>[Menu]loadExposureLatitudeAct</source>
        <translation>Charger un bracketing</translation>
    </message>
    <message>
        <source>[Menu]saveResultImageAct</source>
        <translation>Enregistrer l&apos;image finale</translation>
    </message>
    <message>
        <source>[Menu]sendResultImageToAct</source>
        <translation>Envoyer l&apos;image finale vers</translation>
    </message>
    <message>
        <source>[Menu]exportExposureSeriesAct</source>
        <translation>Exporter le bracketing</translation>
    </message>
    <message>
        <source>[Menu]exitAct</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>[Menu]rawModuleAct</source>
        <translation>Réglages RAW</translation>
    </message>
    <message>
        <source>[Menu]editExposureLatitudeAct</source>
        <translation>Modifier le bracketing</translation>
    </message>
    <message>
        <source>[Menu]rawDevelopmentAct</source>
        <translation>Développement RAW</translation>
    </message>
    <message>
        <source>[Menu]restoreDefaultWindowStateAct</source>
        <translation>Réinitialiser la disposition des fenêtres</translation>
    </message>
    <message>
        <source>[Menu]propertiesAct</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>[Menu]homepageAct</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>[Menu]helpAct</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>[Menu]aboutAct</source>
        <translation>À propos de Lumivex Halvero</translation>
    </message>
    <message>
        <source>[Menu]showExifAct</source>
        <translation>Afficher les informations EXIF</translation>
    </message>
    <message>
        <source>[Menu]showHistogramMenuAct</source>
        <translation>Afficher l&apos;histogramme</translation>
    </message>
    <message>
        <source>[Menu]showFullscreenAct</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>[Menu]frameColorAct</source>
        <translation>Couleur du cadre</translation>
    </message>
    <message>
        <source>[Other]zoomIn</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>[Other]zoomOut</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>[Other]zoomActualSize</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>[RawModule]zoomIn</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>[RawModule]zoomOut</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Category [Menu]</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Category [Other]</source>
        <translation>Vue de l&apos;image</translation>
    </message>
    <message>
        <source>Category [RawModule]</source>
        <translation>Réglages RAW</translation>
    </message>
    <message>
        <source>Shortcut Window Title</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>Tooltip im Browser öffnen</source>
        <translation>Ouvrir la liste des raccourcis clavier dans le navigateur web</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Shortcut Window verlassen</source>
        <translation>Fermer la fenêtre des raccourcis clavier</translation>
    </message>
    <message>
        <source>Shortcut Title</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>KEY_PgU</source>
        <translation>Page préc.</translation>
    </message>
    <message>
        <source>KEY_PgD</source>
        <translation>Page suiv.</translation>
    </message>
    <message>
        <source>KEY_Up</source>
        <translation>Flèche haut</translation>
    </message>
    <message>
        <source>KEY_Down</source>
        <translation>Flèche bas</translation>
    </message>
    <message>
        <source>KEY_Left</source>
        <translation>Flèche gauche</translation>
    </message>
    <message>
        <source>KEY_Right</source>
        <translation>Flèche droite</translation>
    </message>
    <message>
        <source>KEY_Shift</source>
        <translation>Maj</translation>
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
        <translation>Suppr</translation>
    </message>
    <message>
        <source>KEY_Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>KEY_Enter</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>KEY_Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>KEY_End</source>
        <translation>Fin</translation>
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
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>%1 war %2; beiseitegelegt als %3 und neu geschrieben</source>
        <translation>%1 était %2 ; mis de côté sous %3 et réécrit</translation>
    </message>
    <message>
        <source>%1 ist beschädigt und konnte nicht gesichert werden</source>
        <translation>%1 est endommagé et n&apos;a pas pu être sauvegardé</translation>
    </message>
    <message>
        <source>%1 war beschädigt; als %2 aufbewahrt und neu geschrieben</source>
        <translation>%1 était endommagé ; conservé sous %2 et réécrit</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden</source>
        <translation>Impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>%1 war %2; beiseitegelegt als %3; eine neue Datei kann nicht geschrieben werden</source>
        <translation>%1 était %2 ; mis de côté sous %3 ; un nouveau fichier ne peut pas être écrit</translation>
    </message>
    <message>
        <source>%1 war beschädigt; als %2 aufbewahrt; eine neue Datei kann nicht geschrieben werden</source>
        <translation>%1 était endommagé ; conservé sous %2 ; un nouveau fichier ne peut pas être écrit</translation>
    </message>
</context>
<context>
    <name>HDRStatisticWindow</name>
    <message>
        <source>Statistic Window Title</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Ferme la fenêtre des statistiques.</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Interface Stil anpassen</source>
        <translation>Personnaliser le style de l’interface</translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation>Personnaliser le style</translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation>design clair</translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation>design arrondi</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Cliquez ou faites glisser pour choisir la couleur de base de l’interface</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>La couleur de base choisie</translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Proposer des couleurs claires au lieu de sombres</translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Dessiner les commandes avec des coins arrondis</translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Appliquer la couleur et la forme choisies</translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Fermer la fenêtre sans rien changer</translation>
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
        <translation>Style personnalisé</translation>
    </message>
    <message>
        <source>Fontsize %1</source>
        <translation>Taille de police %1</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Styles...</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Taille de police...</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Charger ce point d&apos;annulation</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Supprimer ce point d&apos;annulation</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>disponible(s)</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Supprimer un point d&apos;annulation</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer ce point d&apos;annulation ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> Go</translation>
    </message>
    <message numerus="yes">
        <source>%n Undo-Eintrag(e)</source>
        <translation>
            <numerusform>%n entrée d&apos;annulation</numerusform>
            <numerusform>%n entrées d&apos;annulation</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>ajouter</translation>
    </message>
</context>
<context>
    <name>HDRWelcomeWindow</name>
    <message>
        <source>Willkommen</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Toujours afficher cette fenêtre</translation>
    </message>
    <message>
        <source>tooltip Checkbox immer anzeigen</source>
        <translation>Afficher la page d’accueil à chaque démarrage</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Welcome verlassen</source>
        <translation>Fermer la fenêtre</translation>
    </message>
</context>
<context>
    <name>HDRWindowLayout</name>
    <message>
        <source>Fenstergeometrie nicht lesbar</source>
        <translation>géométrie de la fenêtre illisible</translation>
    </message>
    <message>
        <source>Fenstergröße %1 x %2 unter %3 x %4</source>
        <translation>taille de fenêtre %1 x %2 inférieure à %3 x %4</translation>
    </message>
    <message>
        <source>Fenster %1 x %2 bei %3, %4 außerhalb der Bildschirme (%5 x %6)</source>
        <translation>fenêtre %1 x %2 en %3, %4 hors des écrans (%5 x %6)</translation>
    </message>
    <message>
        <source>der letzte Start endete beim Wiederherstellen des Layouts</source>
        <translation>le dernier démarrage s&apos;est arrêté pendant la restauration de la disposition</translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation>fichier illisible</translation>
    </message>
    <message>
        <source>Das gespeicherte Fensterlayout wurde verworfen (%1); das Standardlayout wird verwendet, die Datei liegt als %2 bei.</source>
        <translation>La disposition enregistrée des fenêtres a été rejetée (%1) ; la disposition par défaut est utilisée et le fichier est conservé sous %2.</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>Mémoire disponible insuffisante.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Le fichier n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>Le fichier image n&apos;a pas pu être rechargé</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>Le fichier image rechargé n&apos;a pas la résolution correspondante</translation>
    </message>
    <message>
        <source>Die EXIF-Daten sind beschädigt und werden übergangen</source>
        <translation>Les données EXIF sont endommagées et sont ignorées</translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>Mémoire disponible insuffisante.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Erreur critique</translation>
    </message>
</context>
<context>
    <name>ImageGuard</name>
    <message>
        <source>Die Bildgröße im Dateikopf ist ungültig</source>
        <translation>La taille d&apos;image de l&apos;en-tête du fichier n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel)</source>
        <translation>L&apos;image est trop grande (%1 x %2 pixels)</translation>
    </message>
    <message>
        <source>Die Datei ist unvollständig</source>
        <translation>Le fichier est incomplet</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: sie kann die angegebene Bildgröße nicht enthalten</source>
        <translation>Le fichier est endommagé : il ne peut pas contenir la taille d&apos;image indiquée</translation>
    </message>
    <message>
        <source>Für dieses Bild steht nicht genug Arbeitsspeicher zur Verfügung</source>
        <translation>Mémoire insuffisante pour cette image</translation>
    </message>
    <message>
        <source>Der Dateikopf ist beschädigt</source>
        <translation>L&apos;en-tête du fichier est endommagé</translation>
    </message>
    <message>
        <source>Die Kachelgröße im Dateikopf ist ungültig</source>
        <translation>La taille des tuiles de l&apos;en-tête du fichier n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Die Farbtiefe %1 wird nicht unterstützt</source>
        <translation>La profondeur de couleur %1 n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: eine Bildzeile ist länger als erlaubt</source>
        <translation>Le fichier est endommagé : une ligne de l&apos;image est plus longue qu&apos;autorisé</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden</source>
        <translation>Le fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>Die Datei ist kein Bild</source>
        <translation>Le fichier n&apos;est pas une image</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder kann nicht gelesen werden</source>
        <translation>Le fichier est endommagé ou illisible</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder unvollständig</source>
        <translation>Le fichier est endommagé ou incomplet</translation>
    </message>
    <message>
        <source>Die Datei enthält keine Bilddaten</source>
        <translation>Le fichier ne contient aucune donnée d&apos;image</translation>
    </message>
    <message>
        <source>Die Bildgröße ist ungültig</source>
        <translation>La taille de l&apos;image n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Die Bildgröße passt nicht zum Dateikopf</source>
        <translation>La taille de l&apos;image ne correspond pas à l&apos;en-tête du fichier</translation>
    </message>
    <message>
        <source>Die Kodierung im Dateikopf passt nicht zu den Bilddaten</source>
        <translation>Le codage indiqué dans l&apos;en-tête ne correspond pas aux données de l&apos;image</translation>
    </message>
    <message>
        <source>Die Farbtiefe im Dateikopf passt nicht zum Zahlenformat</source>
        <translation>La profondeur de couleur de l&apos;en-tête ne correspond pas au format numérique</translation>
    </message>
    <message>
        <source>Die komprimierten Bilddaten laufen über die Bildzeile hinaus</source>
        <translation>Les données compressées de l&apos;image dépassent la ligne de l&apos;image</translation>
    </message>
    <message>
        <source>Die Bilddaten verweisen auf Farben außerhalb der Palette</source>
        <translation>Les données de l&apos;image renvoient à des couleurs hors de la palette</translation>
    </message>
    <message>
        <source>Die Farbkanäle passen nicht zum Dateikopf</source>
        <translation>Les canaux de couleur ne correspondent pas à l’en-tête du fichier</translation>
    </message>
    <message>
        <source>Die komprimierten Bilddaten sind beschädigt</source>
        <translation>Les données d’image compressées sont endommagées</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt: Zerlegung und Quantisierung passen nicht zusammen</source>
        <translation>Le fichier est endommagé : la décomposition et la quantification ne concordent pas</translation>
    </message>
    <message>
        <source>Das Bild ist nur %1 x %2 Pixel groß</source>
        <translation>L&apos;image ne mesure que %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Der Decoder hat Fehler in den Bilddaten gemeldet; das Bild kann verfälscht sein</source>
        <translation>Le décodeur a signalé des erreurs dans les données de l&apos;image ; l&apos;image peut être faussée</translation>
    </message>
</context>
<context>
    <name>PPFilmType</name>
    <message>
        <source>Farbe - Diafilm brillant</source>
        <translation>Couleur - Diapositive éclatante</translation>
    </message>
    <message>
        <source>Farbe - Diafilm sanft</source>
        <translation>Couleur - Diapositive douce</translation>
    </message>
    <message>
        <source>Farbe - Negativfilm Alltag</source>
        <translation>Couleur - Négatif courant</translation>
    </message>
    <message>
        <source>Farbe - Negativfilm Portrait</source>
        <translation>Couleur - Négatif portrait</translation>
    </message>
    <message>
        <source>Kein Filmtyp</source>
        <translation>Aucun type de film</translation>
    </message>
    <message>
        <source>Kino - Bleichbadüberbrückung</source>
        <translation>Cinéma - Sans blanchiment</translation>
    </message>
    <message>
        <source>Kino - Kunstlicht</source>
        <translation>Cinéma - Lumière artificielle</translation>
    </message>
    <message>
        <source>Kino - Technicolor</source>
        <translation>Cinéma - Technicolor</translation>
    </message>
    <message>
        <source>Schwarzweiß - Feinkorn</source>
        <translation>Noir et blanc - Grain fin</translation>
    </message>
    <message>
        <source>Schwarzweiß - Hoher Kontrast</source>
        <translation>Noir et blanc - Contraste élevé</translation>
    </message>
    <message>
        <source>Schwarzweiß - Klassisch</source>
        <translation>Noir et blanc - Classique</translation>
    </message>
    <message>
        <source>Spezial - Infrarot</source>
        <translation>Spécial - Infrarouge</translation>
    </message>
    <message>
        <source>Spezial - Sofortbild</source>
        <translation>Spécial - Instantané</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Débruitage (médiane)</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Lichtkompression</source>
        <translation>Compression des lumières</translation>
    </message>
    <message>
        <source>Makrodetail</source>
        <translation>Macro-détail</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Masquage</translation>
    </message>
    <message>
        <source>Mikrodetail</source>
        <translation>Micro-détail</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Tonemapping Fattal</source>
        <translation>Mappage des tons Fattal</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>grand</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>petit</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Maskierung</source>
        <translation>Où le bruit est réduit dans la gamme tonale : ombres à gauche, hautes lumières à droite</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Schärfe</source>
        <translation>Douceur du filtrage du bruit</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Zones sur lesquelles le filtre agit</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Mode de fusion du résultat du filtre avec l&apos;image en dessous</translation>
    </message>
    <message>
        <source>tooltip TM Intensität</source>
        <translation>Intensité de la compression de la dynamique</translation>
    </message>
    <message>
        <source>tooltip TM Lichtkompression</source>
        <translation>Intensité de la compression des zones claires</translation>
    </message>
    <message>
        <source>tooltip TM Makrodetail</source>
        <translation>Accentuation des grandes structures</translation>
    </message>
    <message>
        <source>tooltip TM Maskierung</source>
        <translation>Où le filtre agit dans la gamme tonale : ombres à gauche, hautes lumières à droite</translation>
    </message>
    <message>
        <source>tooltip TM Mikrodetail</source>
        <translation>Accentuation des structures fines</translation>
    </message>
    <message>
        <source>tooltip TM Radius</source>
        <translation>Rayon de l&apos;analyse des détails</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>&apos;</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>0 Uhr</source>
        <translation>0 h</translation>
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
        <translation>24 h</translation>
    </message>
    <message>
        <source>50m</source>
        <translation>50m</translation>
    </message>
    <message>
        <source>Ab welcher Abweichung ein Bildpunkt als Ausreißer gilt.</source>
        <translation>Écart à partir duquel un pixel est considéré comme aberrant.</translation>
    </message>
    <message>
        <source>Ab welcher Kantenstärke Licht gezeichnet wird.</source>
        <translation>Force de contour à partir de laquelle la lumière est dessinée.</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Assombrir</translation>
    </message>
    <message>
        <source>Abdunkeln oder Aufhellen der Bildränder.</source>
        <translation>Assombrit ou éclaircit les bords de l&apos;image.</translation>
    </message>
    <message>
        <source>Abstand zwischen den Würfeln.</source>
        <translation>Espacement entre les cubes.</translation>
    </message>
    <message>
        <source>Abstrakte Malerei</source>
        <translation>Peinture abstraite</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster des Blitzes.</source>
        <translation>Autre motif aléatoire pour l&apos;éclair.</translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster des Rauchs.</source>
        <translation>Autre motif aléatoire pour la fumée.</translation>
    </message>
    <message>
        <source>Anderes Zufallsmuster.</source>
        <translation>Autre motif aléatoire.</translation>
    </message>
    <message>
        <source>Anfang und Ende des Verlaufs; im Vorschaubild wählbar.</source>
        <translation>Début et fin du dégradé ; sélectionnables dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Anfang und Richtung des Blitzes; im Vorschaubild ziehen.</source>
        <translation>Départ et direction de l&apos;éclair ; à tracer dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Anpassung der hellen Töne.</source>
        <translation>Ajustement des tons clairs.</translation>
    </message>
    <message>
        <source>Anteil der eigenen Farbe jedes Bildpunkts.</source>
        <translation>Part de la couleur propre de chaque pixel.</translation>
    </message>
    <message>
        <source>Anteil des Bildes im Papier.</source>
        <translation>Part de l&apos;image dans le papier.</translation>
    </message>
    <message>
        <source>Anteil des Mittelwerts am Ersatzwert.</source>
        <translation>Part de la moyenne dans la valeur de remplacement.</translation>
    </message>
    <message>
        <source>Anteil des ursprünglichen Bildes.</source>
        <translation>Part de l&apos;image d&apos;origine.</translation>
    </message>
    <message>
        <source>Anteil des ursprünglichen Bildpunkts.</source>
        <translation>Part du pixel d&apos;origine.</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Anziehung</source>
        <translation>Attraction</translation>
    </message>
    <message>
        <source>Arbeitsgröße der Berechnung.</source>
        <translation>Taille de travail du calcul.</translation>
    </message>
    <message>
        <source>Artefakte reduzieren</source>
        <translation>Réduire les artefacts</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation>Dissolution</translation>
    </message>
    <message>
        <source>Auflösen</source>
        <translation>Dissoudre</translation>
    </message>
    <message>
        <source>Aura</source>
        <translation>Aura</translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation>Étendue</translation>
    </message>
    <message>
        <source>Ausdehnung der Elemente des Effekts.</source>
        <translation>Taille des éléments de l&apos;effet.</translation>
    </message>
    <message>
        <source>Ausdehnung des Ornaments.</source>
        <translation>Étendue de l&apos;ornement.</translation>
    </message>
    <message>
        <source>Ausrichtung des Effekts.</source>
        <translation>Orientation de l&apos;effet.</translation>
    </message>
    <message>
        <source>Ausschnitt der Mandelbrotmenge; im Vorschaubild wählbar.</source>
        <translation>Partie de l&apos;ensemble de Mandelbrot ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Ausschnitte</source>
        <translation>Extraits</translation>
    </message>
    <message>
        <source>Barock Gemälde</source>
        <translation>Peinture baroque</translation>
    </message>
    <message>
        <source>Basis</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Défauts d&apos;exposition</translation>
    </message>
    <message>
        <source>Bereich</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Betonung feiner Strukturen.</source>
        <translation>Accentuation des structures fines.</translation>
    </message>
    <message>
        <source>Betonung großer Strukturen.</source>
        <translation>Accentuation des grandes structures.</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Diffraction</translation>
    </message>
    <message>
        <source>Bewegungsunschärfe reduzieren</source>
        <translation>Réduire le flou de bougé</translation>
    </message>
    <message>
        <source>Bildbereiche, auf die der Effekt beschränkt wird.</source>
        <translation>Zones de l&apos;image auxquelles l&apos;effet est limité.</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Lueur de l&apos;image</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Part de bleu</translation>
    </message>
    <message>
        <source>Bleach Bypass</source>
        <translation>Bleach bypass</translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation>Blanchir</translation>
    </message>
    <message>
        <source>Bleichung</source>
        <translation>Blanchiment</translation>
    </message>
    <message>
        <source>Bleistiftzeichnung</source>
        <translation>Dessin au crayon</translation>
    </message>
    <message>
        <source>Blenden</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation>Éclair</translation>
    </message>
    <message>
        <source>Bogen links</source>
        <translation>Arc gauche</translation>
    </message>
    <message>
        <source>Bogen rechts</source>
        <translation>Arc droit</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Minutes d&apos;arc</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Réfraction</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Breite des Bogens.</source>
        <translation>Largeur de l&apos;arc.</translation>
    </message>
    <message>
        <source>Breite des Nebelbands.</source>
        <translation>Largeur de la bande de brouillard.</translation>
    </message>
    <message>
        <source>Breite des Rahmens.</source>
        <translation>Largeur du cadre.</translation>
    </message>
    <message>
        <source>Breite des scharfen Bereichs.</source>
        <translation>Largeur de la zone nette.</translation>
    </message>
    <message>
        <source>Breite des Übergangs.</source>
        <translation>Largeur de la transition.</translation>
    </message>
    <message>
        <source>Bubble-Tea</source>
        <translation>Bubble tea</translation>
    </message>
    <message>
        <source>Buntstiftzeichnung</source>
        <translation>Dessin aux crayons de couleur</translation>
    </message>
    <message>
        <source>C64 Farben</source>
        <translation>Couleurs C64</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Décalage chromatique</translation>
    </message>
    <message>
        <source>Chrominanz ausgleichen</source>
        <translation>Équilibrer la chrominance</translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation>Contraste des couleurs</translation>
    </message>
    <message>
        <source>Comic-Stil</source>
        <translation>Style bande dessinée</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan-rouge</translation>
    </message>
    <message>
        <source>Cyan-Stich der dunklen Töne.</source>
        <translation>Dominante cyan des tons sombres.</translation>
    </message>
    <message>
        <source>Cyan-Stich der hellen Töne.</source>
        <translation>Dominante cyan des tons clairs.</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Part de cyan</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Deckkraft der Pinselstriche.</source>
        <translation>Opacité des coups de pinceau.</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Détail</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Details restaurieren</source>
        <translation>Restaurer les détails</translation>
    </message>
    <message>
        <source>Dezember</source>
        <translation>décembre</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Densité</translation>
    </message>
    <message>
        <source>Dichte des Nebels.</source>
        <translation>Densité du brouillard.</translation>
    </message>
    <message>
        <source>Dichte des Rauchs.</source>
        <translation>Densité de la fumée.</translation>
    </message>
    <message>
        <source>Dicke des Blitzes.</source>
        <translation>Épaisseur de l&apos;éclair.</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilatation</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Tramage</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Tramage (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>Doppler</source>
        <translation>Doppler</translation>
    </message>
    <message>
        <source>Dreht alle Farbtöne auf dem Farbkreis.</source>
        <translation>Fait pivoter toutes les teintes sur le cercle chromatique.</translation>
    </message>
    <message>
        <source>Dreht den Farbton blauer Bildteile.</source>
        <translation>Fait pivoter la teinte des zones bleues de l&apos;image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton cyanfarbener Bildteile.</source>
        <translation>Fait pivoter la teinte des zones cyan de l&apos;image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton gelber Bildteile.</source>
        <translation>Fait pivoter la teinte des zones jaunes de l&apos;image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton grüner Bildteile.</source>
        <translation>Fait pivoter la teinte des zones vertes de l&apos;image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton roter Bildteile.</source>
        <translation>Fait pivoter la teinte des zones rouges de l&apos;image.</translation>
    </message>
    <message>
        <source>Dreht den Farbton violetter Bildteile.</source>
        <translation>Fait pivoter la teinte des zones violettes de l&apos;image.</translation>
    </message>
    <message>
        <source>Dreht die Farbe des Lichts.</source>
        <translation>Fait pivoter la couleur de la lumière.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Drehwinkel.</source>
        <translation>Angle de rotation.</translation>
    </message>
    <message>
        <source>Dreiecke oder Vierecke.</source>
        <translation>Triangles ou quadrilatères.</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Bleu sombre</translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation>Vert sombre</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Rouge sombre</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Dynamique</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Luminosité dynamique</translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation>Coins</translation>
    </message>
    <message>
        <source>Emitter</source>
        <translation>Émetteur</translation>
    </message>
    <message>
        <source>Energie</source>
        <translation>Énergie</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Désaturation</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Débruitage</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Débruitage (bandes)</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Débruitage (couleur)</translation>
    </message>
    <message>
        <source>Entrauschen (Flächen glätten)</source>
        <translation>Débruitage (lissage des aplats)</translation>
    </message>
    <message>
        <source>Entrauschen (Gap Fill)</source>
        <translation>Débruitage (comblement)</translation>
    </message>
    <message>
        <source>Entrauschen (Iterativ)</source>
        <translation>Débruitage (itératif)</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Débruitage (min-max)</translation>
    </message>
    <message>
        <source>Entrauschen (Varianz)</source>
        <translation>Débruitage (variance)</translation>
    </message>
    <message>
        <source>Entrauschen (soften)</source>
        <translation>Débruitage (adoucir)</translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (HD)</source>
        <translation>Débruitage chrominance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Débruitage des taches de couleur</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD iter)</source>
        <translation>Débruitage luminance (HD itératif)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Débruitage luminance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (UHD)</source>
        <translation>Débruitage luminance (UHD)</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Érosion</translation>
    </message>
    <message>
        <source>FarbOffset</source>
        <translation>Décalage des couleurs</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Écart des couleurs</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Farbe der Bildteile, die geglättet werden; im Vorschaubild aufnehmen.</source>
        <translation>Couleur des zones de l&apos;image à lisser ; à prélever dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Farbe der Flammen.</source>
        <translation>Couleur des flammes.</translation>
    </message>
    <message>
        <source>Farbe der Lichtspuren.</source>
        <translation>Couleur des traînées lumineuses.</translation>
    </message>
    <message>
        <source>Farbe der Linien.</source>
        <translation>Couleur des traits.</translation>
    </message>
    <message>
        <source>Farbe der Tönung.</source>
        <translation>Couleur du virage.</translation>
    </message>
    <message>
        <source>Farbe der Umrandung.</source>
        <translation>Couleur du contour.</translation>
    </message>
    <message>
        <source>Farbe des Blitzes.</source>
        <translation>Couleur de l&apos;éclair.</translation>
    </message>
    <message>
        <source>Farbe des Filters auf dem Farbkreis.</source>
        <translation>Couleur du filtre sur le cercle chromatique.</translation>
    </message>
    <message>
        <source>Farbe des Himmels, auf dem die Sterne erscheinen.</source>
        <translation>Couleur du ciel sur lequel apparaissent les étoiles.</translation>
    </message>
    <message>
        <source>Farbe des Himmels, der entrauscht wird; im Vorschaubild aufnehmen.</source>
        <translation>Couleur du ciel à débruiter ; à prélever dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Farbe des Lichts.</source>
        <translation>Couleur de la lumière.</translation>
    </message>
    <message>
        <source>Farbe des Mondes.</source>
        <translation>Couleur de la lune.</translation>
    </message>
    <message>
        <source>Farbe des Nebels.</source>
        <translation>Couleur du brouillard.</translation>
    </message>
    <message>
        <source>Farbe des Ornaments.</source>
        <translation>Couleur de l&apos;ornement.</translation>
    </message>
    <message>
        <source>Farbe des Papiers.</source>
        <translation>Couleur du papier.</translation>
    </message>
    <message>
        <source>Farbe des Polarlichts.</source>
        <translation>Couleur de l&apos;aurore polaire.</translation>
    </message>
    <message>
        <source>Farbe des Rahmens.</source>
        <translation>Couleur du cadre.</translation>
    </message>
    <message>
        <source>Farbe des Rauchs.</source>
        <translation>Couleur de la fumée.</translation>
    </message>
    <message>
        <source>Farbe des Reflektorlichts.</source>
        <translation>Couleur de la lumière du réflecteur.</translation>
    </message>
    <message>
        <source>Farbe des Verlaufs.</source>
        <translation>Couleur du dégradé.</translation>
    </message>
    <message>
        <source>Farbe, deren Kanten verstärkt werden.</source>
        <translation>Couleur dont les contours sont renforcés.</translation>
    </message>
    <message>
        <source>Farbe, die der Effekt verwendet.</source>
        <translation>Couleur utilisée par l&apos;effet.</translation>
    </message>
    <message>
        <source>Farbe, die hinzugemischt wird.</source>
        <translation>Couleur ajoutée au mélange.</translation>
    </message>
    <message>
        <source>Farbe, die korrigiert wird; im Vorschaubild aufnehmen.</source>
        <translation>Couleur à corriger ; à prélever dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Farbe, die neutral werden soll; im Vorschaubild aufnehmen.</source>
        <translation>Couleur à neutraliser ; à prélever dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Farbe, die zu leuchten beginnt.</source>
        <translation>Couleur qui se met à luire.</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Filtre coloré</translation>
    </message>
    <message>
        <source>Farbkanal Gamma</source>
        <translation>Gamma des canaux de couleur</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Courbes des canaux de couleur</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Flou des canaux de couleur</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Mélanger les canaux de couleur</translation>
    </message>
    <message>
        <source>Farbkräftigkeit der Lichter.</source>
        <translation>Intensité des couleurs des hautes lumières.</translation>
    </message>
    <message>
        <source>Farbkräftigkeit der Schatten.</source>
        <translation>Intensité des couleurs des ombres.</translation>
    </message>
    <message>
        <source>Farbkräftigkeit des Ergebnisses.</source>
        <translation>Intensité des couleurs du résultat.</translation>
    </message>
    <message>
        <source>Farbkräftigkeit des Stils.</source>
        <translation>Intensité des couleurs du style.</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Éclat des couleurs</translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation>Palette de couleurs</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Température de couleur</translation>
    </message>
    <message>
        <source>Farbtemperatur des Leuchtens.</source>
        <translation>Température de couleur de la lueur.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Farbton Kantenverstärker</source>
        <translation>Renforcement des contours par teinte</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Teinte saturation exposition</translation>
    </message>
    <message>
        <source>Farbton Weichzeichnung</source>
        <translation>Flou par teinte</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Mélanger une couleur</translation>
    </message>
    <message>
        <source>Farbton korrigieren</source>
        <translation>Corriger une teinte</translation>
    </message>
    <message>
        <source>Farbtonabstand zwischen den Kacheln.</source>
        <translation>Écart de teinte entre les carreaux.</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Virage de couleur</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Ajuster les couleurs</translation>
    </message>
    <message>
        <source>Farbtöne belichten</source>
        <translation>Exposer les couleurs</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Dégradé de couleur</translation>
    </message>
    <message>
        <source>Farbverschiebung im Blaukanal.</source>
        <translation>Décalage de couleur dans le canal bleu.</translation>
    </message>
    <message>
        <source>Farbverschiebung im Grünkanal.</source>
        <translation>Décalage de couleur dans le canal vert.</translation>
    </message>
    <message>
        <source>Farbverschiebung im Rotkanal.</source>
        <translation>Décalage de couleur dans le canal rouge.</translation>
    </message>
    <message>
        <source>Feines Rauschen gegen Stufen im Ergebnis.</source>
        <translation>Bruit fin contre les effets d&apos;escalier dans le résultat.</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Finesse</translation>
    </message>
    <message>
        <source>Feuer</source>
        <translation>Feu</translation>
    </message>
    <message>
        <source>Flaggen</source>
        <translation>Drapeaux</translation>
    </message>
    <message>
        <source>Flammen</source>
        <translation>Flammes</translation>
    </message>
    <message>
        <source>Fluktuation</source>
        <translation>Fluctuation</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Mise au point</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Feuille métallisée</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Form der inneren Ecken.</source>
        <translation>Forme des coins intérieurs.</translation>
    </message>
    <message>
        <source>Form des Lichts.</source>
        <translation>Forme de la lumière.</translation>
    </message>
    <message>
        <source>Foto Mosaik</source>
        <translation>Mosaïque de photos</translation>
    </message>
    <message>
        <source>Foto Themen-Mosaik</source>
        <translation>Mosaïque de photos à thème</translation>
    </message>
    <message>
        <source>Foto-Reflektor</source>
        <translation>Réflecteur photo</translation>
    </message>
    <message>
        <source>Fotostil: Buttercream</source>
        <translation>Style photo : crème au beurre</translation>
    </message>
    <message>
        <source>Fotostil: Cross-Entwicklung</source>
        <translation>Style photo : traitement croisé</translation>
    </message>
    <message>
        <source>Fotostil: Dragan</source>
        <translation>Style photo : Dragan</translation>
    </message>
    <message>
        <source>Fotostil: High-Key</source>
        <translation>Style photo : high key</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Style photo : Holga</translation>
    </message>
    <message>
        <source>Fotostil: Indian Summer</source>
        <translation>Style photo : été indien</translation>
    </message>
    <message>
        <source>Fotostil: Infrarot</source>
        <translation>Style photo : infrarouge</translation>
    </message>
    <message>
        <source>Fotostil: Lith-Print</source>
        <translation>Style photo : tirage lith</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Style photo : Lomo</translation>
    </message>
    <message>
        <source>Fotostil: Low-Key</source>
        <translation>Style photo : low key</translation>
    </message>
    <message>
        <source>Fotostil: Orton</source>
        <translation>Style photo : Orton</translation>
    </message>
    <message>
        <source>Färbung der Lichter.</source>
        <translation>Coloration des hautes lumières.</translation>
    </message>
    <message>
        <source>Gamma Blauanteil</source>
        <translation>Gamma du bleu</translation>
    </message>
    <message>
        <source>Gamma Grünanteil</source>
        <translation>Gamma du vert</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Correction gamma</translation>
    </message>
    <message>
        <source>Gamma Rotanteil</source>
        <translation>Gamma du rouge</translation>
    </message>
    <message>
        <source>Gamma des Blaukanals.</source>
        <translation>Gamma du canal bleu.</translation>
    </message>
    <message>
        <source>Gamma des Grünkanals.</source>
        <translation>Gamma du canal vert.</translation>
    </message>
    <message>
        <source>Gamma des Rotkanals.</source>
        <translation>Gamma du canal rouge.</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Flou gaussien</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Jaune-bleu</translation>
    </message>
    <message>
        <source>Gelb-Stich der dunklen Töne.</source>
        <translation>Dominante jaune des tons sombres.</translation>
    </message>
    <message>
        <source>Gelb-Stich der hellen Töne.</source>
        <translation>Dominante jaune des tons clairs.</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Part de jaune</translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation>Peinture</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Gelb in der Palette.</source>
        <translation>Poids du jaune dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Grün in der Palette.</source>
        <translation>Poids du vert dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Himmelblau in der Palette.</source>
        <translation>Poids du bleu ciel dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Königsblau in der Palette.</source>
        <translation>Poids du bleu roi dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Lila in der Palette.</source>
        <translation>Poids du pourpre dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Magenta in der Palette.</source>
        <translation>Poids du magenta dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Orange in der Palette.</source>
        <translation>Poids de l&apos;orange dans la palette.</translation>
    </message>
    <message>
        <source>Gewicht der Farbe Rot in der Palette.</source>
        <translation>Poids du rouge dans la palette.</translation>
    </message>
    <message>
        <source>Glasscheibe</source>
        <translation>Vitre</translation>
    </message>
    <message>
        <source>Gleicht tonnen- oder kissenförmige Verzeichnung aus.</source>
        <translation>Compense la distorsion en barillet ou en coussinet.</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Lisser</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Courbe des tons</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Conversion en niveaux de gris</translation>
    </message>
    <message>
        <source>Grenzwert</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>Grundfarbe.</source>
        <translation>Couleur de base.</translation>
    </message>
    <message>
        <source>Grundlinie des Lichtvorhangs; im Vorschaubild ziehen.</source>
        <translation>Ligne de base du rideau de lumière ; à tracer dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Größe der Blasen.</source>
        <translation>Taille des bulles.</translation>
    </message>
    <message>
        <source>Größe der Farbflecken.</source>
        <translation>Taille des taches de couleur.</translation>
    </message>
    <message>
        <source>Größe der Farbflächen.</source>
        <translation>Taille des aplats de couleur.</translation>
    </message>
    <message>
        <source>Größe der Flammen.</source>
        <translation>Taille des flammes.</translation>
    </message>
    <message>
        <source>Größe der Flocken.</source>
        <translation>Taille des flocons.</translation>
    </message>
    <message>
        <source>Größe der Kreidestriche.</source>
        <translation>Taille des traits de craie.</translation>
    </message>
    <message>
        <source>Größe der Kugeln.</source>
        <translation>Taille des billes.</translation>
    </message>
    <message>
        <source>Größe der Mosaiksteine.</source>
        <translation>Taille des tesselles de la mosaïque.</translation>
    </message>
    <message>
        <source>Größe der Pinselstriche.</source>
        <translation>Taille des coups de pinceau.</translation>
    </message>
    <message>
        <source>Größe der Polygone.</source>
        <translation>Taille des polygones.</translation>
    </message>
    <message>
        <source>Größe der Punkte.</source>
        <translation>Taille des points.</translation>
    </message>
    <message>
        <source>Größe der Sterne.</source>
        <translation>Taille des étoiles.</translation>
    </message>
    <message>
        <source>Größe der Umgebung, die der Effekt um jeden Bildpunkt betrachtet.</source>
        <translation>Taille du voisinage que l&apos;effet examine autour de chaque pixel.</translation>
    </message>
    <message>
        <source>Größe der Würfel.</source>
        <translation>Taille des cubes.</translation>
    </message>
    <message>
        <source>Größe des Bildes im schwarzen Rahmen.</source>
        <translation>Taille de l&apos;image dans le cadre noir.</translation>
    </message>
    <message>
        <source>Größe des Bogens.</source>
        <translation>Taille de l&apos;arc.</translation>
    </message>
    <message>
        <source>Größe des Fensters.</source>
        <translation>Taille de la fenêtre.</translation>
    </message>
    <message>
        <source>Größe des Mondes.</source>
        <translation>Taille de la lune.</translation>
    </message>
    <message>
        <source>Größe des Suchfensters: höher ist gründlicher und langsamer.</source>
        <translation>Taille de la fenêtre de recherche : plus elle est grande, plus le calcul est minutieux et lent.</translation>
    </message>
    <message>
        <source>Größe des scharfen Bereichs um das Zentrum.</source>
        <translation>Taille de la zone nette autour du centre.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Vert-bleu</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Part de vert</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Similigravure</translation>
    </message>
    <message>
        <source>Hebt oder senkt die Helligkeit der Farben.</source>
        <translation>Augmente ou diminue la luminosité des couleurs.</translation>
    </message>
    <message>
        <source>Hebt oder senkt die Helligkeit.</source>
        <translation>Augmente ou diminue la luminosité.</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Bleu clair</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Vert clair</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Luminosité contraste gamma</translation>
    </message>
    <message>
        <source>Helligkeit der Flammen.</source>
        <translation>Luminosité des flammes.</translation>
    </message>
    <message>
        <source>Helligkeit der Lichtspuren.</source>
        <translation>Luminosité des traînées lumineuses.</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „Lichter“.</source>
        <translation>Luminosité de la plage tonale « hautes lumières ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „Schatten“.</source>
        <translation>Luminosité de la plage tonale « ombres ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „dunkle Lichter“.</source>
        <translation>Luminosité de la plage tonale « lumières sombres ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „dunkle Mitteltöne“.</source>
        <translation>Luminosité de la plage tonale « médiums sombres ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Lichter“.</source>
        <translation>Luminosité de la plage tonale « lumières claires ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Mitteltöne“.</source>
        <translation>Luminosité de la plage tonale « médiums clairs ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „helle Schatten“.</source>
        <translation>Luminosité de la plage tonale « ombres claires ».</translation>
    </message>
    <message>
        <source>Helligkeit des Tonwertbereichs „tiefe Schatten“.</source>
        <translation>Luminosité de la plage tonale « ombres profondes ».</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Dégradé de luminosité</translation>
    </message>
    <message>
        <source>Hellrot</source>
        <translation>Rouge clair</translation>
    </message>
    <message>
        <source>Hellt blaue Bildteile auf oder dunkelt sie ab.</source>
        <translation>Éclaircit ou assombrit les zones bleues de l&apos;image.</translation>
    </message>
    <message>
        <source>Hellt cyanfarbene Bildteile auf oder dunkelt sie ab.</source>
        <translation>Éclaircit ou assombrit les zones cyan de l&apos;image.</translation>
    </message>
    <message>
        <source>Hellt die Mitteltöne auf oder dunkelt sie ab, ohne Schwarz und Weiß zu verschieben.</source>
        <translation>Éclaircit ou assombrit les tons moyens sans déplacer le noir et le blanc.</translation>
    </message>
    <message>
        <source>Hellt gelbe Bildteile auf oder dunkelt sie ab.</source>
        <translation>Éclaircit ou assombrit les zones jaunes de l&apos;image.</translation>
    </message>
    <message>
        <source>Hellt grüne Bildteile auf oder dunkelt sie ab.</source>
        <translation>Éclaircit ou assombrit les zones vertes de l&apos;image.</translation>
    </message>
    <message>
        <source>Hellt rote Bildteile auf oder dunkelt sie ab.</source>
        <translation>Éclaircit ou assombrit les zones rouges de l&apos;image.</translation>
    </message>
    <message>
        <source>Hellt violette Bildteile auf oder dunkelt sie ab.</source>
        <translation>Éclaircit ou assombrit les zones violettes de l&apos;image.</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Débruiter le ciel</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Bleu ciel</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Couleur du ciel</translation>
    </message>
    <message>
        <source>Himmelschärfe</source>
        <translation>Netteté du ciel</translation>
    </message>
    <message>
        <source>Histogramm Abgleich</source>
        <translation>Égalisation de l&apos;histogramme</translation>
    </message>
    <message>
        <source>Hitze</source>
        <translation>Chaleur</translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation>Horizon</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Redresser l&apos;horizon</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Härte der Linien.</source>
        <translation>Dureté des traits.</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Höhe der Farbzellen.</source>
        <translation>Hauteur des cellules de couleur.</translation>
    </message>
    <message>
        <source>Höhe der Wasserlinie; im Vorschaubild wählbar.</source>
        <translation>Hauteur de la ligne d&apos;eau ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Höhe der Wellen in der Senkrechten.</source>
        <translation>Hauteur des vagues à la verticale.</translation>
    </message>
    <message>
        <source>Höhe der Wellen in der Waagerechten.</source>
        <translation>Hauteur des vagues à l&apos;horizontale.</translation>
    </message>
    <message>
        <source>Höhe des Horizonts; im Vorschaubild wählbar.</source>
        <translation>Hauteur de l&apos;horizon ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Höhe des Lichtvorhangs.</source>
        <translation>Hauteur du rideau de lumière.</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Lueur intense</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Itérations</translation>
    </message>
    <message>
        <source>Jahreszeit</source>
        <translation>Saison</translation>
    </message>
    <message>
        <source>Januar</source>
        <translation>janvier</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Kaleidoskop</source>
        <translation>Kaléidoscope</translation>
    </message>
    <message>
        <source>Kantenverstärker</source>
        <translation>Renforcement des contours</translation>
    </message>
    <message>
        <source>Kirlian Leuchten</source>
        <translation>Lueur Kirlian</translation>
    </message>
    <message>
        <source>Kirlian Weichzeichnung</source>
        <translation>Flou Kirlian</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>coussinet</translation>
    </message>
    <message>
        <source>Kleine Drehung zum Ausrichten des Horizonts.</source>
        <translation>Légère rotation pour mettre l&apos;horizon à niveau.</translation>
    </message>
    <message>
        <source>Kohäsion</source>
        <translation>Cohésion</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contraste</translation>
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
        <translation>Corrige la perspective à l&apos;horizontale.</translation>
    </message>
    <message>
        <source>Korrigiert stürzende Linien in der Senkrechten.</source>
        <translation>Corrige les lignes verticales fuyantes.</translation>
    </message>
    <message>
        <source>Kreidezeichnung</source>
        <translation>Dessin à la craie</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Flou circulaire</translation>
    </message>
    <message>
        <source>Kurve über der Helligkeit: legt fest, in welchen Tonwerten der Effekt wirkt und wie stark.</source>
        <translation>Courbe selon la luminosité : détermine dans quels tons l&apos;effet agit et avec quelle force.</translation>
    </message>
    <message>
        <source>Kurve über der Helligkeit: wie stark die Wellenkämme Licht zurückwerfen.</source>
        <translation>Courbe selon la luminosité : intensité avec laquelle les crêtes des vagues réfléchissent la lumière.</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Bleu roi</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Ajouter du grain</translation>
    </message>
    <message>
        <source>LEER</source>
        <translation>VIDE</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>Leuchten um den Blitz.</source>
        <translation>Lueur autour de l&apos;éclair.</translation>
    </message>
    <message>
        <source>Leuchten um den Mond.</source>
        <translation>Lueur autour de la lune.</translation>
    </message>
    <message>
        <source>Leuchten um die Flammen.</source>
        <translation>Lueur autour des flammes.</translation>
    </message>
    <message>
        <source>Licht am linken Bildrand.</source>
        <translation>Lumière sur le bord gauche de l&apos;image.</translation>
    </message>
    <message>
        <source>Licht am oberen Bildrand.</source>
        <translation>Lumière sur le bord supérieur de l&apos;image.</translation>
    </message>
    <message>
        <source>Licht am rechten Bildrand.</source>
        <translation>Lumière sur le bord droit de l&apos;image.</translation>
    </message>
    <message>
        <source>Licht am unteren Bildrand.</source>
        <translation>Lumière sur le bord inférieur de l&apos;image.</translation>
    </message>
    <message>
        <source>Licht-Bokeh</source>
        <translation>Bokeh lumineux</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Ajuster hautes lumières/ombres</translation>
    </message>
    <message>
        <source>Licht/Schatten färben</source>
        <translation>Colorer hautes lumières/ombres</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Écrêter les hautes lumières</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Ajuster les lumières</translation>
    </message>
    <message>
        <source>Lichter färben</source>
        <translation>Colorer les hautes lumières</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Source de lumière</translation>
    </message>
    <message>
        <source>Lichtrahmen</source>
        <translation>Cadre lumineux</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Halo lumineux</translation>
    </message>
    <message>
        <source>Lichtschärfe</source>
        <translation>Netteté de la lumière</translation>
    </message>
    <message>
        <source>Lichttuner</source>
        <translation>Réglage de la lumière</translation>
    </message>
    <message>
        <source>Lichtzeichnung</source>
        <translation>Dessin lumineux</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Pourpre</translation>
    </message>
    <message>
        <source>Linie, entlang der das Bild scharf bleibt; im Vorschaubild ziehen.</source>
        <translation>Ligne le long de laquelle l&apos;image reste nette ; à tracer dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Linie, entlang der der Nebel liegt; im Vorschaubild ziehen.</source>
        <translation>Ligne le long de laquelle s&apos;étend le brouillard ; à tracer dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Linie, von der der Verlauf ausgeht; im Vorschaubild ziehen.</source>
        <translation>Ligne d&apos;où part le dégradé ; à tracer dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Linienhärte</source>
        <translation>Dureté des traits</translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation>Épaisseur des traits</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Correction d&apos;objectif</translation>
    </message>
    <message>
        <source>Linsenreflexion</source>
        <translation>Reflet d&apos;objectif</translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation>Contour local</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Contraste local</translation>
    </message>
    <message>
        <source>Luftblasen</source>
        <translation>Bulles d&apos;air</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>Länge der Kreisbahn, entlang der gemittelt wird.</source>
        <translation>Longueur de l&apos;arc de cercle le long duquel la moyenne est calculée.</translation>
    </message>
    <message>
        <source>Länge der Lichtspuren.</source>
        <translation>Longueur des traînées lumineuses.</translation>
    </message>
    <message>
        <source>Länge der Pfade, entlang derer gemittelt wird.</source>
        <translation>Longueur des chemins le long desquels la moyenne est calculée.</translation>
    </message>
    <message>
        <source>Länge der Regenstreifen.</source>
        <translation>Longueur des traînées de pluie.</translation>
    </message>
    <message>
        <source>Länge der Strahlen.</source>
        <translation>Longueur des rayons.</translation>
    </message>
    <message>
        <source>Länge der Striche.</source>
        <translation>Longueur des traits.</translation>
    </message>
    <message>
        <source>Länge der Zoomspuren.</source>
        <translation>Longueur des traînées de zoom.</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta-vert</translation>
    </message>
    <message>
        <source>Magenta-Stich der dunklen Töne.</source>
        <translation>Dominante magenta des tons sombres.</translation>
    </message>
    <message>
        <source>Magenta-Stich der hellen Töne.</source>
        <translation>Dominante magenta des tons clairs.</translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation>Aimant</translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation>Mandelbrot</translation>
    </message>
    <message>
        <source>Maßstab der Glasstruktur.</source>
        <translation>Échelle de la structure du verre.</translation>
    </message>
    <message>
        <source>Maßstab der Textur: je höher, desto feiner.</source>
        <translation>Échelle de la texture : plus la valeur est élevée, plus elle est fine.</translation>
    </message>
    <message>
        <source>Menge der hervorgehobenen Details.</source>
        <translation>Quantité de détails mis en valeur.</translation>
    </message>
    <message>
        <source>Menge des Filmkorns.</source>
        <translation>Quantité de grain argentique.</translation>
    </message>
    <message>
        <source>Mischmodus und Deckkraft, mit denen das Ergebnis über das Bild gelegt wird.</source>
        <translation>Mode de fusion et opacité avec lesquels le résultat est appliqué sur l&apos;image.</translation>
    </message>
    <message>
        <source>Mischt das unbearbeitete Bild hinzu oder entfernt sich davon.</source>
        <translation>Ajoute l&apos;image non retouchée au mélange ou s&apos;en éloigne.</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Mitte der Vignette; im Vorschaubild wählbar.</source>
        <translation>Milieu de la vignette ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Mitte des Kaleidoskops; im Vorschaubild wählbar.</source>
        <translation>Milieu du kaléidoscope ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Mitte des Zooms; im Vorschaubild wählbar.</source>
        <translation>Milieu du zoom ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Mitte des scharfen Bereichs; im Vorschaubild wählbar.</source>
        <translation>Milieu de la zone nette ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Mittelpunkt der Verformung; im Vorschaubild wählbar.</source>
        <translation>Centre de la déformation ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Mittelpunkt des Bogens; im Vorschaubild wählbar.</source>
        <translation>Centre de l&apos;arc ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>Mond</source>
        <translation>Lune</translation>
    </message>
    <message>
        <source>Mondphase.</source>
        <translation>Phase de la lune.</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Réduire le sujet</translation>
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
        <translation>Brouillard</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Négatif</translation>
    </message>
    <message>
        <source>Neigung der Striche.</source>
        <translation>Inclinaison des traits.</translation>
    </message>
    <message>
        <source>Neigung des Regens.</source>
        <translation>Inclinaison de la pluie.</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Lueur néon</translation>
    </message>
    <message>
        <source>Neumond</source>
        <translation>nouvelle lune</translation>
    </message>
    <message>
        <source>Ob die Spuren von hellen oder dunklen Kanten ausgehen.</source>
        <translation>Indique si les traînées partent des bords clairs ou sombres.</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Ohne Wirkung.</source>
        <translation>Sans effet.</translation>
    </message>
    <message>
        <source>Optische Mitte; im Vorschaubild wählbar.</source>
        <translation>Centre optique ; sélectionnable dans l&apos;aperçu.</translation>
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
        <translation>Fondre l&apos;image d&apos;origine</translation>
    </message>
    <message>
        <source>Ornament</source>
        <translation>Ornement</translation>
    </message>
    <message>
        <source>Ort der Lichtquelle; im Vorschaubild wählbar.</source>
        <translation>Emplacement de la source de lumière ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Ort des Mondes; im Vorschaubild wählbar.</source>
        <translation>Emplacement de la lune ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Ort, von dem die Blasen ausgehen; im Vorschaubild wählbar.</source>
        <translation>Endroit d&apos;où partent les bulles ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Percentile justieren</source>
        <translation>Ajuster les percentiles</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Corriger la perspective</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation>Pinceau</translation>
    </message>
    <message>
        <source>Pinselstriche</source>
        <translation>Coups de pinceau</translation>
    </message>
    <message>
        <source>Pinselzeichnung</source>
        <translation>Dessin au pinceau</translation>
    </message>
    <message>
        <source>Polarlicht</source>
        <translation>Aurore polaire</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Filtre polarisant</translation>
    </message>
    <message>
        <source>Polygonize</source>
        <translation>Polygonisation</translation>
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
        <translation>Postérisation</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Gaufrage</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychédélique</translation>
    </message>
    <message>
        <source>Punkt im Bild, an dem der Effekt ansetzt; im Vorschaubild wählbar.</source>
        <translation>Point de l&apos;image où l&apos;effet s&apos;applique ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Cadre</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Couleur du bord</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Répartition de la lumière sur les bords</translation>
    </message>
    <message>
        <source>Raster</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Rauch</source>
        <translation>Fumée</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>losange</translation>
    </message>
    <message>
        <source>Rechentiefe: höher zeigt feinere Ränder.</source>
        <translation>Profondeur de calcul : plus elle est élevée, plus les bords sont fins.</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>rectangle</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Regen</source>
        <translation>Pluie</translation>
    </message>
    <message>
        <source>Regenbogen</source>
        <translation>Arc-en-ciel</translation>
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
        <translation>Direction de la lumière sur le relief ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Richtung des Lichts auf der Folie; im Vorschaubild wählbar.</source>
        <translation>Direction de la lumière sur la feuille ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Richtung und Länge der Bewegung; im Vorschaubild ziehen.</source>
        <translation>Direction et longueur du mouvement ; à tracer dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Richtung, aus der das Licht auf die Struktur fällt.</source>
        <translation>Direction d&apos;où la lumière tombe sur la texture.</translation>
    </message>
    <message>
        <source>Richtung, aus der das Licht fällt; im Vorschaubild wählbar.</source>
        <translation>Direction d&apos;où vient la lumière ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Richtung, aus der der Reflektor leuchtet; im Vorschaubild wählbar.</source>
        <translation>Direction d&apos;où éclaire le réflecteur ; sélectionnable dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Richtung, in die der Wind den Rauch weht.</source>
        <translation>Direction dans laquelle le vent pousse la fumée.</translation>
    </message>
    <message>
        <source>Richtung, in die der Wind die Flammen weht.</source>
        <translation>Direction dans laquelle le vent pousse les flammes.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Rouge-bleu</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Rouge-vert</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Part de rouge</translation>
    </message>
    <message>
        <source>Rote Augen</source>
        <translation>Yeux rouges</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Arrondi</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Bords</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Écrêter les ombres</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Ajuster les ombres</translation>
    </message>
    <message>
        <source>Schatten färben</source>
        <translation>Colorer les ombres</translation>
    </message>
    <message>
        <source>Schichten</source>
        <translation>Couches</translation>
    </message>
    <message>
        <source>Schlüsselfarbe; im Vorschaubild aufnehmen.</source>
        <translation>Couleur clé ; à prélever dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>Schnee</source>
        <translation>Neige</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Hachures</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Schwarz-Weiß</source>
        <translation>Noir et blanc</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Point noir</translation>
    </message>
    <message>
        <source>Schwarzpunkt des Blaukanals.</source>
        <translation>Point noir du canal bleu.</translation>
    </message>
    <message>
        <source>Schwarzpunkt des Grünkanals.</source>
        <translation>Point noir du canal vert.</translation>
    </message>
    <message>
        <source>Schwarzpunkt des Rotkanals.</source>
        <translation>Point noir du canal rouge.</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Ligne de netteté</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Accentuation</translation>
    </message>
    <message>
        <source>Schärfen Chrominance (HD)</source>
        <translation>Accentuation chrominance (HD)</translation>
    </message>
    <message>
        <source>Schärfen HD Gradient</source>
        <translation>Accentuation HD gradient</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Accentuation luminance (HD)</translation>
    </message>
    <message>
        <source>Schärfen Luminance (UHD)</source>
        <translation>Accentuation luminance (UHD)</translation>
    </message>
    <message>
        <source>Seifenblasen</source>
        <translation>Bulles de savon</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Rapport largeur/hauteur</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Virage sépia</translation>
    </message>
    <message>
        <source>Sin City</source>
        <translation>Sin City</translation>
    </message>
    <message>
        <source>Sin City Invers</source>
        <translation>Sin City inversé</translation>
    </message>
    <message>
        <source>Solarisierung</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Spiegelt die Projektion.</source>
        <translation>Inverse la projection en miroir.</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>Spreizt oder staucht die Tonwerte um die Mitte.</source>
        <translation>Étale ou resserre les tons autour du milieu.</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Étalement</translation>
    </message>
    <message>
        <source>Startwert des Zufallsmusters; gleiche Werte ergeben gleiche Bilder.</source>
        <translation>Valeur de départ du motif aléatoire ; des valeurs égales donnent des images identiques.</translation>
    </message>
    <message>
        <source>Stellt „Aspekt“ des Effekts ein.</source>
        <translation>Règle l&apos;aspect de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Belichtung“ des Effekts ein.</source>
        <translation>Règle l&apos;exposition de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Entfärbung“ des Effekts ein.</source>
        <translation>Règle la désaturation de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Kompression“ des Effekts ein.</source>
        <translation>Règle la compression de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Korrektur“ des Effekts ein.</source>
        <translation>Règle la correction de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Lichter abschneiden“ des Effekts ein.</source>
        <translation>Règle l&apos;écrêtage des hautes lumières de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Lichter anpassen“ des Effekts ein.</source>
        <translation>Règle la correction des hautes lumières de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Lichter“ des Effekts ein.</source>
        <translation>Règle les hautes lumières de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Lichtschärfe“ des Effekts ein.</source>
        <translation>Règle la netteté de la lumière de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Länge“ des Effekts ein.</source>
        <translation>Règle la longueur de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Mitteltöne“ des Effekts ein.</source>
        <translation>Règle les tons moyens de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Mitte“ des Effekts ein.</source>
        <translation>Règle le centre de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Perspektive“ des Effekts ein.</source>
        <translation>Règle la perspective de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Qualität“ des Effekts ein.</source>
        <translation>Règle la qualité de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Rundung“ des Effekts ein.</source>
        <translation>Règle l&apos;arrondi de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Ränder“ des Effekts ein.</source>
        <translation>Règle les bords de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Schatten abschneiden“ des Effekts ein.</source>
        <translation>Règle l&apos;écrêtage des ombres de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Schatten anpassen“ des Effekts ein.</source>
        <translation>Règle la correction des ombres de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Schatten“ des Effekts ein.</source>
        <translation>Règle les ombres de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Schwarzpunkt“ des Effekts ein.</source>
        <translation>Règle le point noir de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Seitenverhältnis“ des Effekts ein.</source>
        <translation>Règle le rapport largeur/hauteur de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Spreizung“ des Effekts ein.</source>
        <translation>Règle l&apos;étalement de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Streuung“ des Effekts ein.</source>
        <translation>Règle la dispersion de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Vignette“ des Effekts ein.</source>
        <translation>Règle la vignette de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Weichzeichnung“ des Effekts ein.</source>
        <translation>Règle le flou de l&apos;effet.</translation>
    </message>
    <message>
        <source>Stellt „Weißpunkt“ des Effekts ein.</source>
        <translation>Règle le point blanc de l&apos;effet.</translation>
    </message>
    <message>
        <source>Sternenhimmel</source>
        <translation>Ciel étoilé</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Rayons</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Étirer</translation>
    </message>
    <message>
        <source>Streckt das Bild einseitig nach links oder rechts.</source>
        <translation>Étire l&apos;image d&apos;un côté vers la gauche ou vers la droite.</translation>
    </message>
    <message>
        <source>Streckt das Bild einseitig nach oben oder unten.</source>
        <translation>Étire l&apos;image d&apos;un côté vers le haut ou vers le bas.</translation>
    </message>
    <message>
        <source>Streuung</source>
        <translation>Dispersion</translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation>Texture (double exposition)</translation>
    </message>
    <message>
        <source>Struktur (Feuerwerk)</source>
        <translation>Texture (feu d&apos;artifice)</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Texture (cadre de film)</translation>
    </message>
    <message>
        <source>Struktur (Glow)</source>
        <translation>Texture (lueur)</translation>
    </message>
    <message>
        <source>Struktur (Leinen)</source>
        <translation>Texture (toile)</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Texture (lumière)</translation>
    </message>
    <message>
        <source>Struktur (Metalle)</source>
        <translation>Texture (métaux)</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Texture (papier)</translation>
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
        <translation>Texture (craquelures)</translation>
    </message>
    <message>
        <source>Struktur (Spot)</source>
        <translation>Texture (spot)</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Texture (poussière)</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Texture (pierre)</translation>
    </message>
    <message>
        <source>Struktur (Stoffe)</source>
        <translation>Texture (tissus)</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Texture (virage)</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Texture (vignette)</translation>
    </message>
    <message>
        <source>Struktur (Wellen)</source>
        <translation>Texture (vagues)</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Stärke der Linien.</source>
        <translation>Épaisseur des traits.</translation>
    </message>
    <message>
        <source>Stärke der Oberflächenstruktur.</source>
        <translation>Intensité de la texture de surface.</translation>
    </message>
    <message>
        <source>Stärke der Strahlen.</source>
        <translation>Intensité des rayons.</translation>
    </message>
    <message>
        <source>Stärke der Umrandung.</source>
        <translation>Épaisseur du contour.</translation>
    </message>
    <message>
        <source>Stärke der Unschärfe.</source>
        <translation>Intensité du flou.</translation>
    </message>
    <message>
        <source>Stärke der Verwirbelung.</source>
        <translation>Intensité des volutes.</translation>
    </message>
    <message>
        <source>Stärke der Weichzeichnung.</source>
        <translation>Intensité du flou.</translation>
    </message>
    <message>
        <source>Stärke der Wellen im Wasser.</source>
        <translation>Intensité des vagues dans l&apos;eau.</translation>
    </message>
    <message>
        <source>Stärke des Leuchtens heller Bildteile.</source>
        <translation>Intensité de la lueur des zones claires de l&apos;image.</translation>
    </message>
    <message>
        <source>Stärke und Richtung der Verwirbelung.</source>
        <translation>Intensité et sens du tourbillon.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Tag des Jahres, dessen Stimmung das Bild bekommt.</source>
        <translation>Jour de l&apos;année dont l&apos;ambiance est donnée à l&apos;image.</translation>
    </message>
    <message>
        <source>Tageszeit</source>
        <translation>Heure du jour</translation>
    </message>
    <message>
        <source>Tageszeit, deren Licht das Bild bekommt.</source>
        <translation>Heure du jour dont la lumière est donnée à l&apos;image.</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Ramification</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Tiefe des Farbreliefs.</source>
        <translation>Profondeur du relief de couleur.</translation>
    </message>
    <message>
        <source>Tiefe des Reliefs; 0 schaltet es ab.</source>
        <translation>Profondeur du relief ; 0 le désactive.</translation>
    </message>
    <message>
        <source>Tiefe, in der das Bild aufgenommen scheint.</source>
        <translation>Profondeur à laquelle l&apos;image semble avoir été prise.</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt-shift</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>Tonemapping Gradient-Luminanz</source>
        <translation>Mappage des tons luminance du gradient</translation>
    </message>
    <message>
        <source>Tonemapping Intensiv</source>
        <translation>Mappage des tons intense</translation>
    </message>
    <message>
        <source>Tonemapping Konstanter Gradient</source>
        <translation>Mappage des tons gradient constant</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert</source>
        <translation>Mappage des tons moyenne</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Exponent</source>
        <translation>Mappage des tons exposant moyen</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Gradient</source>
        <translation>Mappage des tons gradient moyen</translation>
    </message>
    <message>
        <source>Tonemapping Quotient</source>
        <translation>Mappage des tons quotient</translation>
    </message>
    <message>
        <source>Tonemapping Sigmoid</source>
        <translation>Mappage des tons sigmoïde</translation>
    </message>
    <message>
        <source>Tonemapping Surreal</source>
        <translation>Mappage des tons surréaliste</translation>
    </message>
    <message>
        <source>Tonkurve der grauen Bildteile.</source>
        <translation>Courbe des tons des zones grises de l&apos;image.</translation>
    </message>
    <message>
        <source>Tonkurve des Blaukanals.</source>
        <translation>Courbe des tons du canal bleu.</translation>
    </message>
    <message>
        <source>Tonkurve des Grünkanals.</source>
        <translation>Courbe des tons du canal vert.</translation>
    </message>
    <message>
        <source>Tonkurve des Rotkanals.</source>
        <translation>Courbe des tons du canal rouge.</translation>
    </message>
    <message>
        <source>Tonkurve: ordnet jedem Eingangswert einen Ausgangswert zu.</source>
        <translation>Courbe des tons : associe une valeur de sortie à chaque valeur d&apos;entrée.</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barillet</translation>
    </message>
    <message>
        <source>Tonung</source>
        <translation>Virage</translation>
    </message>
    <message>
        <source>Tonwerte justieren</source>
        <translation>Ajuster les valeurs tonales</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Trapez</source>
        <translation>Trapèze</translation>
    </message>
    <message>
        <source>Trapez entzerren</source>
        <translation>Corriger la distorsion trapézoïdale</translation>
    </message>
    <message>
        <source>Trapezverzerrung zwischen linkem und rechtem Rand.</source>
        <translation>Distorsion trapézoïdale entre les bords gauche et droit.</translation>
    </message>
    <message>
        <source>Trapezverzerrung zwischen oberem und unterem Rand.</source>
        <translation>Distorsion trapézoïdale entre les bords supérieur et inférieur.</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Torsion</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Umranden</source>
        <translation>Contour</translation>
    </message>
    <message>
        <source>Unruhe</source>
        <translation>Agitation</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Unter Wasser</source>
        <translation>Sous l&apos;eau</translation>
    </message>
    <message>
        <source>Variante</source>
        <translation>Variante</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation>Voile lumineux</translation>
    </message>
    <message>
        <source>Verdrehung, die nach außen zunimmt.</source>
        <translation>Torsion qui augmente vers l&apos;extérieur.</translation>
    </message>
    <message>
        <source>Verflüssigen</source>
        <translation>Fluidité</translation>
    </message>
    <message>
        <source>Vergrößert das Ergebnis, damit keine leeren Ränder entstehen.</source>
        <translation>Agrandit le résultat pour qu&apos;aucun bord vide n&apos;apparaisse.</translation>
    </message>
    <message>
        <source>Vergrößerung der Mandelbrotmenge.</source>
        <translation>Grossissement de l&apos;ensemble de Mandelbrot.</translation>
    </message>
    <message>
        <source>Vergrößerung.</source>
        <translation>Grossissement.</translation>
    </message>
    <message>
        <source>Verschiebt den Schwarzpunkt.</source>
        <translation>Déplace le point noir.</translation>
    </message>
    <message>
        <source>Verschiebt den Weißpunkt.</source>
        <translation>Déplace le point blanc.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben von kühl nach warm.</source>
        <translation>Décale les couleurs du froid vers le chaud.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Cyan und Rot.</source>
        <translation>Décale les couleurs entre le cyan et le rouge.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Gelb und Blau.</source>
        <translation>Décale les couleurs entre le jaune et le bleu.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben zwischen Magenta und Grün.</source>
        <translation>Décale les couleurs entre le magenta et le vert.</translation>
    </message>
    <message>
        <source>Verschiebt die Farben.</source>
        <translation>Décale les couleurs.</translation>
    </message>
    <message>
        <source>Verschiebung des Blaukanals.</source>
        <translation>Décalage du canal bleu.</translation>
    </message>
    <message>
        <source>Verschiebung des Grünkanals.</source>
        <translation>Décalage du canal vert.</translation>
    </message>
    <message>
        <source>Verschiebung des Rotkanals.</source>
        <translation>Décalage du canal rouge.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Verwirbeln</source>
        <translation>Tourbillon</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Déformation</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignettage</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Part de violet</translation>
    </message>
    <message>
        <source>Wachsbild</source>
        <translation>Image à la cire</translation>
    </message>
    <message>
        <source>Wahl der Textur, die der Effekt verwendet.</source>
        <translation>Choix de la texture utilisée par l&apos;effet.</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Distorsion</translation>
    </message>
    <message>
        <source>Wassertiefe</source>
        <translation>Profondeur de l&apos;eau</translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation>Distorsion en vagues</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Détails doux</translation>
    </message>
    <message>
        <source>Weiche Kontur</source>
        <translation>Contour doux</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Contraste doux</translation>
    </message>
    <message>
        <source>Weiches Leuchten heller Bildteile.</source>
        <translation>Lueur douce des zones claires de l&apos;image.</translation>
    </message>
    <message>
        <source>Weiches Leuchten um das Licht.</source>
        <translation>Lueur douce autour de la lumière.</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Relief doux</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Douceur</translation>
    </message>
    <message>
        <source>Weichheit des Leuchtens.</source>
        <translation>Douceur de la lueur.</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Weichzeichnung der Textur vor dem Einprägen.</source>
        <translation>Flou appliqué à la texture avant le gaufrage.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>Correction du blanc</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Point blanc</translation>
    </message>
    <message>
        <source>Weißpunkt des Blaukanals.</source>
        <translation>Point blanc du canal bleu.</translation>
    </message>
    <message>
        <source>Weißpunkt des Grünkanals.</source>
        <translation>Point blanc du canal vert.</translation>
    </message>
    <message>
        <source>Weißpunkt des Rotkanals.</source>
        <translation>Point blanc du canal rouge.</translation>
    </message>
    <message>
        <source>Wellenreflektion</source>
        <translation>Reflet des vagues</translation>
    </message>
    <message>
        <source>Wie die Tonung in den Lichtern wirkt.</source>
        <translation>Effet du virage dans les hautes lumières.</translation>
    </message>
    <message>
        <source>Wie die Tonung in den Schatten wirkt.</source>
        <translation>Effet du virage dans les ombres.</translation>
    </message>
    <message>
        <source>Wie durchscheinend die Würfel sind.</source>
        <translation>Degré de transparence des cubes.</translation>
    </message>
    <message>
        <source>Wie durchsichtig die Tropfen sind.</source>
        <translation>Degré de transparence des gouttes.</translation>
    </message>
    <message>
        <source>Wie eng der Rauch zusammenhält.</source>
        <translation>Cohésion de la fumée.</translation>
    </message>
    <message>
        <source>Wie eng die Blasen um die Position entstehen.</source>
        <translation>Concentration des bulles autour de la position.</translation>
    </message>
    <message>
        <source>Wie eng die Flammen zusammenhalten.</source>
        <translation>Cohésion des flammes.</translation>
    </message>
    <message>
        <source>Wie eng die Spuren beieinander bleiben.</source>
        <translation>Degré de cohésion des traînées.</translation>
    </message>
    <message>
        <source>Wie entschieden Farbsäume entfernt werden.</source>
        <translation>Fermeté avec laquelle les franges colorées sont supprimées.</translation>
    </message>
    <message>
        <source>Wie flach das Spiegelbild gestaucht wird.</source>
        <translation>Degré d&apos;aplatissement du reflet.</translation>
    </message>
    <message>
        <source>Wie genau ein Bildpunkt der gewählten Farbe gleichen muss.</source>
        <translation>Degré de ressemblance exigé entre un pixel et la couleur choisie.</translation>
    </message>
    <message>
        <source>Wie hell blaue Töne im Graustufenbild erscheinen.</source>
        <translation>Luminosité des tons bleus dans l&apos;image en niveaux de gris.</translation>
    </message>
    <message>
        <source>Wie hell cyanfarbene Töne im Graustufenbild erscheinen.</source>
        <translation>Luminosité des tons cyan dans l&apos;image en niveaux de gris.</translation>
    </message>
    <message>
        <source>Wie hell gelbe Töne im Graustufenbild erscheinen.</source>
        <translation>Luminosité des tons jaunes dans l&apos;image en niveaux de gris.</translation>
    </message>
    <message>
        <source>Wie hell grüne Töne im Graustufenbild erscheinen.</source>
        <translation>Luminosité des tons verts dans l&apos;image en niveaux de gris.</translation>
    </message>
    <message>
        <source>Wie hell rote Töne im Graustufenbild erscheinen.</source>
        <translation>Luminosité des tons rouges dans l&apos;image en niveaux de gris.</translation>
    </message>
    <message>
        <source>Wie hell violette Töne im Graustufenbild erscheinen.</source>
        <translation>Luminosité des tons violets dans l&apos;image en niveaux de gris.</translation>
    </message>
    <message>
        <source>Wie kräftig der Effekt wirkt.</source>
        <translation>Force avec laquelle l&apos;effet agit.</translation>
    </message>
    <message>
        <source>Wie oft die Entrauschung wiederholt wird.</source>
        <translation>Nombre de répétitions de la réduction du bruit.</translation>
    </message>
    <message>
        <source>Wie oft die Farbkanäle angeglichen werden.</source>
        <translation>Nombre de passes d&apos;égalisation des canaux de couleur.</translation>
    </message>
    <message>
        <source>Wie oft die Glättung wiederholt wird.</source>
        <translation>Nombre de répétitions du lissage.</translation>
    </message>
    <message>
        <source>Wie oft die Lücken gefüllt werden.</source>
        <translation>Nombre de passes de comblement des trous.</translation>
    </message>
    <message>
        <source>Wie oft sich der Blitz verzweigt.</source>
        <translation>Fréquence des ramifications de l&apos;éclair.</translation>
    </message>
    <message>
        <source>Wie plastisch die Textur in das Bild geprägt wird.</source>
        <translation>Relief avec lequel la texture est gaufrée dans l&apos;image.</translation>
    </message>
    <message>
        <source>Wie rot ein Bildpunkt sein muss, damit er korrigiert wird.</source>
        <translation>Degré de rouge à partir duquel un pixel est corrigé.</translation>
    </message>
    <message>
        <source>Wie scharf der Himmel vom Vordergrund getrennt wird.</source>
        <translation>Netteté de la séparation entre le ciel et le premier plan.</translation>
    </message>
    <message>
        <source>Wie schnell die Farbe mit dem Abstand zur Linie zunimmt.</source>
        <translation>Rapidité avec laquelle la couleur augmente avec la distance à la ligne.</translation>
    </message>
    <message>
        <source>Wie schnell die Farben mit der Helligkeit wechseln.</source>
        <translation>Rapidité du changement des couleurs selon la luminosité.</translation>
    </message>
    <message>
        <source>Wie stark Details betont werden.</source>
        <translation>Intensité de la mise en valeur des détails.</translation>
    </message>
    <message>
        <source>Wie stark das Bild unter dem Leuchten abgedunkelt wird.</source>
        <translation>Intensité de l&apos;assombrissement de l&apos;image sous la lueur.</translation>
    </message>
    <message>
        <source>Wie stark das Bild zu Weiß gebleicht wird.</source>
        <translation>Intensité du blanchiment de l&apos;image vers le blanc.</translation>
    </message>
    <message>
        <source>Wie stark das Bild zusätzlich entfärbt wird.</source>
        <translation>Intensité de la désaturation supplémentaire de l&apos;image.</translation>
    </message>
    <message>
        <source>Wie stark das Bild zusätzlich gebleicht wird.</source>
        <translation>Intensité du blanchiment supplémentaire de l&apos;image.</translation>
    </message>
    <message>
        <source>Wie stark das Glas das Bild versetzt.</source>
        <translation>Intensité du décalage de l&apos;image par le verre.</translation>
    </message>
    <message>
        <source>Wie stark das Relief zur Farbe hin getönt wird.</source>
        <translation>Intensité du virage du relief vers la couleur.</translation>
    </message>
    <message>
        <source>Wie stark der Blaukanal geglättet wird.</source>
        <translation>Intensité du lissage du canal bleu.</translation>
    </message>
    <message>
        <source>Wie stark der Effekt das Bild verändert.</source>
        <translation>Intensité avec laquelle l&apos;effet modifie l&apos;image.</translation>
    </message>
    <message>
        <source>Wie stark der Grünkanal geglättet wird.</source>
        <translation>Intensité du lissage du canal vert.</translation>
    </message>
    <message>
        <source>Wie stark der Rotkanal geglättet wird.</source>
        <translation>Intensité du lissage du canal rouge.</translation>
    </message>
    <message>
        <source>Wie stark der Vorhang wogt.</source>
        <translation>Intensité de l&apos;ondulation du rideau.</translation>
    </message>
    <message>
        <source>Wie stark die Farbsäume nach außen wachsen.</source>
        <translation>Intensité de l&apos;élargissement des franges colorées vers l&apos;extérieur.</translation>
    </message>
    <message>
        <source>Wie stark die Flächen solarisiert werden.</source>
        <translation>Intensité de la solarisation des aplats.</translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Grün und Blau gemischt werden.</source>
        <translation>Intensité du mélange des canaux vert et bleu.</translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Rot und Blau gemischt werden.</source>
        <translation>Intensité du mélange des canaux rouge et bleu.</translation>
    </message>
    <message>
        <source>Wie stark die Kanäle Rot und Grün gemischt werden.</source>
        <translation>Intensité du mélange des canaux rouge et vert.</translation>
    </message>
    <message>
        <source>Wie stark die Mitte aufgebläht wird.</source>
        <translation>Intensité du gonflement du centre.</translation>
    </message>
    <message>
        <source>Wie stark die Nebeltextur sichtbar ist.</source>
        <translation>Visibilité de la texture du brouillard.</translation>
    </message>
    <message>
        <source>Wie stark die Pfade zusammenlaufen.</source>
        <translation>Intensité de la convergence des chemins.</translation>
    </message>
    <message>
        <source>Wie stark die Steine zur Farbe ihres Bildteils getönt werden.</source>
        <translation>Intensité du virage des tesselles vers la couleur de leur zone de l&apos;image.</translation>
    </message>
    <message>
        <source>Wie stark die Strahlen schwingen.</source>
        <translation>Intensité de l&apos;oscillation des rayons.</translation>
    </message>
    <message>
        <source>Wie stark die Strahlen zur Mitte gezogen werden.</source>
        <translation>Intensité avec laquelle les rayons sont attirés vers le centre.</translation>
    </message>
    <message>
        <source>Wie stark helle Bereiche zusammengedrückt werden, damit Lichter Zeichnung behalten.</source>
        <translation>Intensité de la compression des zones claires, pour que les hautes lumières gardent leurs détails.</translation>
    </message>
    <message>
        <source>Wie stark helle Bildteile in den Spuren leuchten.</source>
        <translation>Intensité de la lueur des zones claires dans les traînées.</translation>
    </message>
    <message>
        <source>Wie stark helle Bildteile in der Bewegung leuchten.</source>
        <translation>Intensité de la lueur des zones claires dans le mouvement.</translation>
    </message>
    <message>
        <source>Wie stark helle Lichter in der Unschärfe leuchten.</source>
        <translation>Intensité de la lueur des lumières vives dans le flou.</translation>
    </message>
    <message>
        <source>Wie unruhig der Blitz verläuft.</source>
        <translation>Agitation du tracé de l&apos;éclair.</translation>
    </message>
    <message>
        <source>Wie unruhig die Spuren verlaufen.</source>
        <translation>Agitation du tracé des traînées.</translation>
    </message>
    <message>
        <source>Wie viel vom Bild in den Kugeln sichtbar bleibt.</source>
        <translation>Part de l&apos;image qui reste visible dans les billes.</translation>
    </message>
    <message>
        <source>Wie viele Elemente der Effekt verteilt.</source>
        <translation>Nombre d&apos;éléments répartis par l&apos;effet.</translation>
    </message>
    <message>
        <source>Wie viele Kanten gezeichnet werden.</source>
        <translation>Nombre de contours dessinés.</translation>
    </message>
    <message>
        <source>Wie viele Konturen als Kanten gelten.</source>
        <translation>Nombre de contours considérés comme des bords.</translation>
    </message>
    <message>
        <source>Wie weich das Leuchten ausläuft.</source>
        <translation>Douceur avec laquelle la lueur s&apos;estompe.</translation>
    </message>
    <message>
        <source>Wie weich die Zwischenschritte des Effekts ausgeglichen werden.</source>
        <translation>Douceur avec laquelle les étapes intermédiaires de l&apos;effet sont lissées.</translation>
    </message>
    <message>
        <source>Wie weit der Blaukanal automatisch gespreizt wird.</source>
        <translation>Étendue de l&apos;étirement automatique du canal bleu.</translation>
    </message>
    <message>
        <source>Wie weit der Blitz reicht.</source>
        <translation>Portée de l&apos;éclair.</translation>
    </message>
    <message>
        <source>Wie weit der Grünkanal automatisch gespreizt wird.</source>
        <translation>Étendue de l&apos;étirement automatique du canal vert.</translation>
    </message>
    <message>
        <source>Wie weit der Rotkanal automatisch gespreizt wird.</source>
        <translation>Étendue de l&apos;étirement automatique du canal rouge.</translation>
    </message>
    <message>
        <source>Wie weit die Bildpunkte verstreut werden.</source>
        <translation>Distance de dispersion des pixels.</translation>
    </message>
    <message>
        <source>Wie weiß die Kreide ist.</source>
        <translation>Blancheur de la craie.</translation>
    </message>
    <message>
        <source>Wie ähnlich Farben sein müssen, um eine Fläche zu bilden.</source>
        <translation>Degré de ressemblance exigé entre les couleurs pour former un aplat.</translation>
    </message>
    <message>
        <source>Wie ähnlich Helligkeiten sein müssen, um eine Fläche zu bilden.</source>
        <translation>Degré de ressemblance exigé entre les luminosités pour former un aplat.</translation>
    </message>
    <message>
        <source>Wie ähnliche Nachbarflächen verschmolzen werden.</source>
        <translation>Manière dont les zones voisines semblables sont fusionnées.</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Vent</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Wirbel</source>
        <translation>Volutes</translation>
    </message>
    <message>
        <source>Wo der Bogen links endet.</source>
        <translation>Endroit où l&apos;arc se termine à gauche.</translation>
    </message>
    <message>
        <source>Wo der Bogen rechts endet.</source>
        <translation>Endroit où l&apos;arc se termine à droite.</translation>
    </message>
    <message>
        <source>Würfel</source>
        <translation>Cubes</translation>
    </message>
    <message>
        <source>Zahl der Bildausschnitte je Achse, aus denen Steine geschnitten werden.</source>
        <translation>Nombre d&apos;extraits de l&apos;image par axe dans lesquels les tesselles sont découpées.</translation>
    </message>
    <message>
        <source>Zahl der Blasen.</source>
        <translation>Nombre de bulles.</translation>
    </message>
    <message>
        <source>Zahl der Durchgänge.</source>
        <translation>Nombre de passes.</translation>
    </message>
    <message>
        <source>Zahl der Farbstufen.</source>
        <translation>Nombre de niveaux de couleur.</translation>
    </message>
    <message>
        <source>Zahl der Flocken.</source>
        <translation>Nombre de flocons.</translation>
    </message>
    <message>
        <source>Zahl der Helligkeitsstufen.</source>
        <translation>Nombre de niveaux de luminosité.</translation>
    </message>
    <message>
        <source>Zahl der Kacheln je Seite.</source>
        <translation>Nombre de carreaux par côté.</translation>
    </message>
    <message>
        <source>Zahl der Pinselschichten.</source>
        <translation>Nombre de couches de pinceau.</translation>
    </message>
    <message>
        <source>Zahl der Spiegelungen.</source>
        <translation>Nombre de reflets.</translation>
    </message>
    <message>
        <source>Zahl der Sterne.</source>
        <translation>Nombre d&apos;étoiles.</translation>
    </message>
    <message>
        <source>Zahl der Strahlen.</source>
        <translation>Nombre de rayons.</translation>
    </message>
    <message>
        <source>Zahl der Striche.</source>
        <translation>Nombre de traits.</translation>
    </message>
    <message>
        <source>Zahl der Tropfen.</source>
        <translation>Nombre de gouttes.</translation>
    </message>
    <message>
        <source>Zahl der Wellen in der Senkrechten.</source>
        <translation>Nombre de vagues à la verticale.</translation>
    </message>
    <message>
        <source>Zahl der Wellen in der Waagerechten.</source>
        <translation>Nombre de vagues à l&apos;horizontale.</translation>
    </message>
    <message>
        <source>Zahl der weichgezeichneten Lichtschichten.</source>
        <translation>Nombre de couches de lumière floutées.</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Exposer le centre</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Hasard</translation>
    </message>
    <message>
        <source>Zusätzliche Verdrehung, die nach außen zunimmt.</source>
        <translation>Torsion supplémentaire qui augmente vers l&apos;extérieur.</translation>
    </message>
    <message>
        <source>abstoßen</source>
        <translation>repousser</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>tous</translation>
    </message>
    <message>
        <source>an</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>anziehen</source>
        <translation>attirer</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc automatique</translation>
    </message>
    <message>
        <source>automatischer lokaler Weißabgleich</source>
        <translation>Balance des blancs locale automatique</translation>
    </message>
    <message>
        <source>bleichen</source>
        <translation>blanchir</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>large</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>Corriger les aberrations chromatiques</translation>
    </message>
    <message>
        <source>doppelt</source>
        <translation>double</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>dunkle Lichter</source>
        <translation>Lumières sombres</translation>
    </message>
    <message>
        <source>dunkle Mitteltöne</source>
        <translation>Médiums sombres</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>plus sombre</translation>
    </message>
    <message>
        <source>eckig</source>
        <translation>carré</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>coloré</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fin</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>plat</translation>
    </message>
    <message>
        <source>genau</source>
        <translation>précis</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>Flou directionnel</translation>
    </message>
    <message>
        <source>gewogene Farbkanäle</source>
        <translation>Canaux de couleur pondérés</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc pondéré</translation>
    </message>
    <message>
        <source>graue Tinte</source>
        <translation>Encre grise</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>grossier</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation>moitié</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>dur</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>helle Lichter</source>
        <translation>Lumières claires</translation>
    </message>
    <message>
        <source>helle Mitteltöne</source>
        <translation>Médiums clairs</translation>
    </message>
    <message>
        <source>helle Schatten</source>
        <translation>Ombres claires</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>plus clair</translation>
    </message>
    <message>
        <source>hin</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>horizontal Amplitude</source>
        <translation>Amplitude horizontale</translation>
    </message>
    <message>
        <source>horizontal Frequenz</source>
        <translation>Fréquence horizontale</translation>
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
        <translation>froid</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>Flou préservant les contours</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>courte</translation>
    </message>
    <message>
        <source>künstlerischer Kantenverstärker</source>
        <translation>Renforcement artistique des contours</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>longue</translation>
    </message>
    <message>
        <source>links</source>
        <translation>gauche</translation>
    </message>
    <message>
        <source>links drehen</source>
        <translation>vers la gauche</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>manueller RGB-Punkt</source>
        <translation>Point RVB manuel</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc manuel</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>Balance des blancs manuelle</translation>
    </message>
    <message>
        <source>mehr</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>haut</translation>
    </message>
    <message>
        <source>original</source>
        <translation>original</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>droite</translation>
    </message>
    <message>
        <source>rechts drehen</source>
        <translation>vers la droite</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>rond</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>étroit</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>rapide</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>noir</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>profond</translation>
    </message>
    <message>
        <source>tiefe Schatten</source>
        <translation>Ombres profondes</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>vertikal Amplitude</source>
        <translation>Amplitude verticale</translation>
    </message>
    <message>
        <source>vertikal Frequenz</source>
        <translation>Fréquence verticale</translation>
    </message>
    <message>
        <source>viele</source>
        <translation>beaucoup</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>chaud</translation>
    </message>
    <message>
        <source>weg</source>
        <translation>moins</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>blanc</translation>
    </message>
    <message>
        <source>wenige</source>
        <translation>peu</translation>
    </message>
    <message>
        <source>weniger</source>
        <translation>moins</translation>
    </message>
    <message>
        <source>zunehmend</source>
        <translation>croissante</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Übergang zwischen scharfem und weichem Ergebnis.</source>
        <translation>Transition entre un résultat net et un résultat doux.</translation>
    </message>
    <message>
        <source>‰</source>
        <translation>‰</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian</source>
        <translation>Remplace chaque pixel par la médiane de ses voisins. Supprime le bruit poivre et sel et les pixels isolés sans estomper les contours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMfattal</source>
        <translation>Tone mapping local qui mesure chaque pixel par rapport à la moyenne de son voisinage et comprime moins là où le voisinage varie fortement. Fait ressortir hautes lumières et ombres en préservant les détails.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame</source>
        <translation>Réduit le sujet autour d&apos;un centre et remplit le bord de noir. Fait de la place pour des cadres et des légendes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddGrain</source>
        <translation>Ajoute du grain de film, d&apos;intensité et de finesse réglables. Pour un rendu argentique ou pour masquer les effets de bandes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector</source>
        <translation>Éclaire l&apos;image comme avec un réflecteur, depuis une direction et dans une couleur choisies. Éclaircit de façon ciblée visages et sujets.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustHSL</source>
        <translation>Modifie teinte, saturation et exposition d&apos;une seule teinte choisie, avec une tolérance. Pour corriger une couleur précise.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance</source>
        <translation>Éclaircit ou assombrit séparément huit plages de tons, des ombres profondes aux hautes lumières. Pour des corrections fines de niveaux de luminosité.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles</source>
        <translation>Fait s&apos;élever des bulles d&apos;air depuis un point choisi. Pour des images sous-marines.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirbag</source>
        <translation>Bombe l&apos;image vers l&apos;extérieur ou l&apos;intérieur autour d&apos;un point choisi. Pour des effets fisheye et de gonflement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance</source>
        <translation>Amplifie les détails par rapport à la moyenne lissée du voisinage au point de donner un aspect peint et graphique. Pour des images HDR artistiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection</source>
        <translation>Corrige séparément les parts de blanc et de noir en cyan, magenta et jaune. Pour des dominantes subtiles dans les hautes lumières et les ombres.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma</source>
        <translation>Modère les canaux de couleur trop forts en conservant la luminosité. Calme les couleurs criardes et sursaturées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBasicTools</source>
        <translation>Les réglages de base luminosité, contraste et gamma en une étape. Pour des corrections générales rapides.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite</source>
        <translation>Transforme l&apos;image en noir et blanc purs, selon la luminosité du voisinage. Pour des effets graphiques et des dessins au trait.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass</source>
        <translation>Imite le traitement sans blanchiment du film : plus de contraste, moins de couleur, un rendu argenté. Pour un aspect cinéma dur et froid.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehBlur</source>
        <translation>Adoucit l&apos;image avec le flou d&apos;un objectif lumineux, aux points lumineux formés. Pour un bokeh doux et professionnel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight</source>
        <translation>Transforme seulement les hautes lumières en disques de bokeh formés. Pour des points lumineux scintillants, par exemple de nuit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBorder</source>
        <translation>Ajoute un cadre uni autour de l&apos;image, aux coins intérieurs droits ou arrondis. Pour la présentation et l&apos;impression.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble</source>
        <translation>Couvre l&apos;image d&apos;une trame de sphères ombrées, plus grandes dans les cellules claires. Pour des effets de trame graphiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64</source>
        <translation>Affiche l&apos;image en cellules grossières avec la palette de 16 couleurs des anciens ordinateurs familiaux. Pour des effets rétro et pixel art.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCenterLight</source>
        <translation>Éclaircit ou assombrit séparément le centre et les bords, avec forme et position réglables. Met le sujet principal en lumière.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint</source>
        <translation>Dessine l&apos;image à la craie sur un tableau coloré. Pour des images de tableau noir et des rendus dessinés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth</source>
        <translation>Adoucit le rouge, le vert et le bleu à des degrés différents. Réduit le bruit de certains canaux, comme le bleu.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration</source>
        <translation>Neutralise les franges colorées aux contours dues à l&apos;objectif. Supprime les bords violets et verts le long des contours contrastés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticMove</source>
        <translation>Met à l&apos;échelle séparément le rouge, le vert et le bleu autour du centre. Corrige les franges colorées vers les bords ou les crée volontairement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorBalance</source>
        <translation>Déplace les couleurs entre cyan et rouge, magenta et vert, jaune et bleu. Pour les dominantes et les ambiances chaudes ou froides.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds</source>
        <translation>Supprime le bruit de couleur en taches en uniformisant les couleurs des zones calmes. Pour les nuages colorés des ombres et des aplats.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast</source>
        <translation>Renforce le contraste de chaque canal de couleur par rapport à son voisinage. Donne aux couleurs plus de profondeur et de séparation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance</source>
        <translation>Comme le renforçateur de contours, mais n&apos;agit que sur une teinte choisie. Accentue la structure uniquement dans le ciel ou le feuillage, par exemple.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange</source>
        <translation>Mélange les canaux de couleur entre eux : rouge et vert, rouge et bleu, vert et bleu. Pour des rendus inhabituels et des fausses couleurs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter</source>
        <translation>Agit comme un filtre coloré devant l&apos;objectif, avec intensité et désaturation réglables. Pour des ambiances colorées et des noir et blanc virés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorGradation</source>
        <translation>Une courbe de tonalité propre à chaque canal de couleur. Pour des corrections et des rendus de couleur précis.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorIntensity</source>
        <translation>Augmente ou réduit la saturation par une courbe qui conserve la somme des canaux de couleur. Ravive les couleurs ternes ou modère les couleurs trop fortes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow</source>
        <translation>Colore séparément hautes lumières et ombres. Pour le virage partiel, par exemple lumières chaudes et ombres froides.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix</source>
        <translation>Mélange une teinte choisie à toute l&apos;image. Pour des ambiances colorées comme une lumière chaude du soir ou un bleu froid.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPalette</source>
        <translation>Augmente ou réduit séparément la saturation de huit couleurs, du rouge au magenta. Pour des corrections ciblées de plages de couleur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint</source>
        <translation>Transforme l&apos;image en dessin aux crayons de couleur. Pour des images colorées façon croquis.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth</source>
        <translation>N&apos;adoucit que les zones d&apos;une teinte choisie. Lisse par exemple seulement le ciel ou les tons chair.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSolarize</source>
        <translation>Replie la luminosité de sorte que les zones claires s&apos;inversent en partie, en gardant teinte et saturation. Imite la solarisation de la chambre noire.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTemperature</source>
        <translation>Rend l&apos;image plus chaude ou plus froide. Compense la température de couleur de la lumière ou crée une ambiance.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint</source>
        <translation>Blanchit l&apos;image vers le blanc, plus douce et plus claire. Pour un aspect délavé et délicat.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint</source>
        <translation>Transforme l&apos;image en bande dessinée aux contours marqués et aux aplats de couleur. Pour des rendus cartoon et BD.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify</source>
        <translation>Recompose l&apos;image en cubes décalés et ombrés dans ses couleurs. Pour des motifs graphiques en 3D.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime</source>
        <translation>Modifie lumière et couleurs comme si la photo avait été prise à un autre moment de la journée. De l&apos;aube à l&apos;ambiance du soir.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage</source>
        <translation>Fait la moyenne de chaque pixel avec ses voisins. Un filtre anti-bruit simple et rapide pour les images légèrement bruitées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding</source>
        <translation>Atténue rayures et bandes dans les dégradés par une moyenne des couleurs qui préserve les contours. Pour les ciels et les transitions douces.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor</source>
        <translation>Remplace la couleur de chaque pixel par la couleur moyenne du voisinage, en préservant contours et luminosité. Supprime le bruit de couleur sans perte de netteté.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten</source>
        <translation>Lisse les surfaces calmes en luminosité et laisse les structures intactes. Pour la peau, le ciel et les murs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill</source>
        <translation>Remplace en plusieurs passes les pixels qui s&apos;écartent de leurs voisins au-delà du seuil. Supprime pixels chauds, rayures et valeurs aberrantes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD</source>
        <translation>Débruite chaque canal de couleur en moyennant des fragments semblables du voisinage. Élimine à fond le bruit de couleur en gardant les détails.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative</source>
        <translation>Applique plusieurs fois de suite les débruitages par variance et min-max. Pour les images très bruitées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD</source>
        <translation>Débruite la luminance en moyennant des fragments semblables du voisinage. Supprime à fond le bruit de luminance en gardant les structures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD</source>
        <translation>Comme le débruitage de luminance (HD), en plusieurs passes. Supprime aussi le bruit de luminance tenace.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD</source>
        <translation>Comme le débruitage de luminance (HD), avec une zone de recherche plus grande. Pour les images très bruitées, mais plus lent.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMinMax</source>
        <translation>Ramène vers la moyenne de leurs voisins les pixels isolés trop clairs ou trop sombres. Supprime le bruit fin en grains.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover</source>
        <translation>Restitue la luminosité d&apos;avant le débruitage aux endroits très structurés. Rend les détails qu&apos;un filtre anti-bruit a estompés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance</source>
        <translation>Ne fait la moyenne que là où le voisinage varie peu et préserve les contours. Un filtre anti-bruit équilibré pour la plupart des images.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate</source>
        <translation>Fait grandir les zones claires et rétrécir les zones sombres. Supprime les petites taches sombres et renforce les lumières.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirBlur</source>
        <translation>Floute le long de la direction tracée, avec un rayonnement réglable. Donne l&apos;impression de mouvement et de vitesse.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen</source>
        <translation>Réduit le flou de bougé dans la direction réglée. Pour les prises de vue légèrement bougées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDissolve</source>
        <translation>Disperse aléatoirement les pixels de quelques points. Donne à l&apos;image un aspect dissous ou moucheté.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDitherFS</source>
        <translation>Réduit les niveaux de tons par diffusion d&apos;erreur de Floyd-Steinberg. Évite les paliers visibles et donne un aspect finement tramé.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler</source>
        <translation>Fait la moyenne de chaque pixel avec des voisins de luminosité proche, comme un écho. Lisse en douceur en gardant les contours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDynamicLuminance</source>
        <translation>Éclaircit les zones sombres et comprime les zones claires selon la luminosité de l&apos;image. Fait ressortir les détails des ombres et des hautes lumières à la fois.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance</source>
        <translation>Amplifie les écarts de luminosité avec les voisins, séparément pour les gros et les fins détails. Donne plus de force aux structures et aux contours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode</source>
        <translation>Fait grandir les zones sombres et rétrécir les zones claires. Supprime les petites taches claires et renforce les traits sombres.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFaultExposure</source>
        <translation>Imite les fuites de lumière et les erreurs d&apos;exposition du film. Pour le charme fortuit de la photo argentique.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire</source>
        <translation>Fait monter des flammes des structures contrastées de l&apos;image, avec vent et chaleur réglables. Pour des effets enflammés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags</source>
        <translation>Superpose un drapeau national à l&apos;image ou l&apos;y incruste. Pour des images de supporters et de voyage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash</source>
        <translation>Dessine un éclair ramifié avec une aura lumineuse. Pour des ambiances d&apos;orage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian</source>
        <translation>Étale l&apos;image le long de ses contours avec une dérive vers le haut. Lui donne un aspect liquéfié ou fondant.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus</source>
        <translation>Garde nette une zone autour du centre et adoucit de plus en plus vers l&apos;extérieur. Attire le regard sur le sujet.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik</source>
        <translation>Recompose l&apos;image à partir de petits extraits d&apos;elle-même. Pour des mosaïques tirées d&apos;une seule photo.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor</source>
        <translation>Modifie séparément le gamma de chaque canal de couleur. Déplace les couleurs des tons moyens, par exemple contre une dominante.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussAura</source>
        <translation>Superpose en mode écran un flou doux à une image assombrie et étire les tons. Pour une aura lumineuse et onirique.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussSmooth</source>
        <translation>Adoucit uniformément toute l&apos;image. Pour les arrière-plans, le flou et comme base d&apos;autres rendus.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct</source>
        <translation>Montre l&apos;image comme à travers une vitre texturée, avec réfraction et source lumineuse. Pour des effets de vitre et de verre dépoli.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradationLagrange</source>
        <translation>Courbe de tonalité libre définie par des points. Règle précisément luminosité et contraste de chaque plage de tons.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen</source>
        <translation>N&apos;accentue que les contours, guidé par le gradient de luminosité, et garde les aplats calmes. Renforce la netteté sans augmenter le bruit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften</source>
        <translation>Ne lisse que les zones planes et laisse les contours intacts, guidé par le gradient de luminosité. Débruite les aplats sans estomper les contours.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGreyscale</source>
        <translation>Convertit en niveaux de gris et règle la luminosité donnée à chaque couleur. Comme les filtres colorés en photographie noir et blanc.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen</source>
        <translation>Accentue la luminance par rapport à la moyenne de fragments semblables. Des détails nets sans franges colorées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen</source>
        <translation>Accentue chaque canal de couleur par rapport à la moyenne de fragments semblables. Accentuation poussée sans halos durs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL</source>
        <translation>Décale teinte, saturation et exposition de toute l&apos;image. Pour les corrections de couleur de base.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv</source>
        <translation>Superpose un motif d&apos;Halloween à l&apos;image ou l&apos;y incruste. Pour des cartes de vœux et des images de fête.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHalftone</source>
        <translation>Décompose l&apos;image en trame de points comme dans l&apos;impression de journal. Pour des effets graphiques rétro.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching</source>
        <translation>Redessine l&apos;image avec de nombreux traits courts et obliques dans ses couleurs. Pour un rendu de gravure ou de hachures.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize</source>
        <translation>Répartit les luminosités plus uniformément sur la gamme tonale. Augmente fortement le contraste des images ternes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHorizon</source>
        <translation>Fait pivoter l&apos;image en minutes d&apos;arc et zoome jusqu&apos;à ce que l&apos;horizon soit droit. Pour les paysages et marines pris de travers.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueExpose</source>
        <translation>Éclaircit ou assombrit séparément six plages de couleur. Assombrit par exemple un ciel bleu ou éclaircit un feuillage vert.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueShift</source>
        <translation>Décale séparément la teinte de six plages de couleur. Rend par exemple le feuillage plus jaune ou le ciel plus turquoise.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageBloom</source>
        <translation>Fait rayonner doucement les zones claires, avec une température de couleur réglable. Pour un aspect lumineux et rêveur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth</source>
        <translation>Adoucit en gardant les contours nets. Pour une peau lisse et des surfaces calmes aux contours nets.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity</source>
        <translation>Passe en gris seulement les couleurs proches d&apos;une teinte choisie et garde les autres. L&apos;inverse de Sin City.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKaleidoskop</source>
        <translation>Reflète l&apos;image autour d&apos;un centre comme dans un kaléidoscope. Pour des motifs symétriques et des ornements.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian</source>
        <translation>Fait partir des traînées de lumière le long des contours depuis les zones contrastées. Pour une aura lumineuse et énergique.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensCorrection</source>
        <translation>Corrige la distorsion en barillet et en coussinet de l&apos;objectif. Redresse les lignes courbées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare</source>
        <translation>Ajoute des reflets d&apos;objectif sur la ligne allant d&apos;une source lumineuse au centre. Pour des ambiances à contre-jour et ensoleillées.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensGlow</source>
        <translation>Ajoute une lueur rayonnante à une source lumineuse. Pour des soleils et des lampes éclatants.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder</source>
        <translation>Applique un cadre de lumière avec aura, de couleur et forme réglables. Pour des bords lumineux et rêveurs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint</source>
        <translation>Fait briller les contours de l&apos;image dans leurs propres couleurs. Donne l&apos;aspect d&apos;un dessin à la lumière.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow</source>
        <translation>Écrête et corrige séparément hautes lumières et ombres. Récupère les hautes lumières brûlées et débouche les ombres.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner</source>
        <translation>Lit la luminosité comme un relief et le rééclaire depuis une direction placée librement. Modèle les formes et pose des accents lumineux.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour</source>
        <translation>Accentue les contours en renforçant les écarts de luminosité aux bords. Rend silhouettes et structures plus nettes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContrast</source>
        <translation>Renforce le contraste entre chaque pixel et son voisinage. Donne plus de profondeur et de clarté aux images ternes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance</source>
        <translation>Corrige automatiquement les dominantes zone par zone. Pour les scènes à éclairage mixte, comme lumière du jour et lumière artificielle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet</source>
        <translation>Contracte ou écarte l&apos;image autour d&apos;un centre. Pour des déformations ludiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot</source>
        <translation>Dessine l&apos;ensemble de Mandelbrot en fractale colorée. Pour des arrière-plans et œuvres abstraits.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint</source>
        <translation>Fixe séparément les points noir et blanc du rouge, du vert et du bleu. Corrige les dominantes dans les ombres et les hautes lumières.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon</source>
        <translation>Ajoute une lune de taille, phase et position réglables, avec un halo. Pour les images de nuit et de crépuscule.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv</source>
        <translation>Superpose un motif de football à l&apos;image ou l&apos;y incruste. Pour des images de supporters et de sport.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNegative</source>
        <translation>Inverse luminosité et couleurs. Pour un effet négatif ou comme étape de conversion de négatifs numérisés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight</source>
        <translation>Fait briller comme des néons les zones proches d&apos;une teinte, sur une image assombrie. Pour des ambiances de nuit et de ville.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild</source>
        <translation>Décompose l&apos;image en aplats de couleur et les met en relief éclairé. Donne l&apos;aspect d&apos;une peinture à l&apos;huile en pleine pâte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint</source>
        <translation>Lisse l&apos;image en taches de couleur en gardant les contours entre elles. Pour un rendu simple de peinture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend</source>
        <translation>Réintroduit l&apos;image non traitée par fondu. Atténue tous les effets précédents à la fois.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOrnament</source>
        <translation>Dessine sur l&apos;image un ornement symétrique de rayons ondulés, d&apos;une seule couleur. Pour des motifs décoratifs et des cartes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush</source>
        <translation>Repeint l&apos;image en couches de coups de pinceau texturés, avec relief en option. Pour un rendu peint à la main.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting</source>
        <translation>Décompose l&apos;image en aplats de couleur, chacun dans sa couleur moyenne. Donne l&apos;aspect d&apos;une peinture au pinceau large.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint</source>
        <translation>Transforme l&apos;image en dessin au crayon de traits gris. Pour des portraits et de l&apos;architecture façon croquis.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPerspective</source>
        <translation>Corrige les lignes fuyantes horizontalement et verticalement. Redresse bâtiments et architecture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics</source>
        <translation>Met l&apos;image en relief avec des reflets brillants comme sous film plastique. Pour un rendu brillant et sculpté.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPointilize</source>
        <translation>Fait grandir les taches de couleur vives en aplats. Donne des images abstraites et picturales.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight</source>
        <translation>Place un rideau d&apos;aurore polaire le long d&apos;une ligne choisie dans le ciel. Pour les paysages nocturnes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolfilter</source>
        <translation>Imite un filtre polarisant : plus de clarté et de contraste, des hautes lumières atténuées et une couleur de lumière réglable. Pour les paysages et les ciels.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize</source>
        <translation>Décompose l&apos;image en triangles et polygones le long de ses contours, chacun d&apos;une couleur. Pour un rendu moderne low poly.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart</source>
        <translation>Répète l&apos;image en vignettes, chacune postérisée dans sa propre teinte. Pour des portraits pop art.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPosterize</source>
        <translation>Réduit la luminosité à quelques niveaux. Donne un rendu graphique d&apos;affiche.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho</source>
        <translation>Fait tourner la teinte avec la luminosité. Donne des couleurs arc-en-ciel criardes et psychédéliques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRadialBlur</source>
        <translation>Floute en cercles autour du centre de l&apos;image. Donne l&apos;impression d&apos;un mouvement de rotation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain</source>
        <translation>Dessine des traînées de pluie obliques sur l&apos;image. Pour des ambiances pluvieuses.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes</source>
        <translation>Supprime les yeux rouges causés par le flash. De préférence limité à la zone des yeux.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection</source>
        <translation>Reflète l&apos;image sous un horizon comme sur un plan d&apos;eau. Pour des ambiances de lac et de rivage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen</source>
        <translation>Ajoute un arc-en-ciel de taille, largeur et position réglables. Pour les paysages après la pluie.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts</source>
        <translation>Lisse les zones planes et répartit les paliers restants par un tramage fin. Supprime les blocs de compression JPEG et les cassures des dégradés.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRotate</source>
        <translation>Fait pivoter, tordre et zoomer l&apos;image autour d&apos;un centre choisi. Pour des compositions inclinées et des effets de tourbillon.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSepia</source>
        <translation>Vire l&apos;image en brun chaud comme un vieux tirage, avec une teinte réglable. Pour des images nostalgiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSharpen</source>
        <translation>Accentue la netteté en renforçant les écarts avec les pixels voisins. Pour des détails plus nets après réduction ou sur une prise de vue douce.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity</source>
        <translation>Ne garde que les couleurs proches d&apos;une teinte choisie et passe le reste en gris contrasté. Pour l&apos;effet couleur sélective.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSkySmooth</source>
        <translation>Ne débruite que les zones de la couleur du ciel. Lisse un ciel granuleux et garde le sujet net.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke</source>
        <translation>Fait monter de la fumée des structures de l&apos;image, avec densité, vent et tourbillons réglables. Pour des ambiances mystiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow</source>
        <translation>Fait tomber des flocons de neige sur l&apos;image, de densité et taille réglables. Pour des ambiances hivernales.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles</source>
        <translation>Fait s&apos;élever des bulles de savon irisées depuis un point choisi. Pour des images ludiques et estivales.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftBorderlight</source>
        <translation>Répartit une lumière douce le long des quatre bords de l&apos;image, chacun réglable. Éclaircit ou assombrit doucement les bords.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour</source>
        <translation>Accentue doucement les contours par rapport à une version lissée de l&apos;image. Pour des silhouettes qui ressortent en douceur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContrast</source>
        <translation>Renforce le contraste par rapport à une version adoucie de l&apos;image. Donne des transitions plus douces que le contraste local.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftDetail</source>
        <translation>Fait ressortir les détails fins par rapport à une version adoucie de l&apos;image. Pour plus de détails sans contours durs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian</source>
        <translation>Adoucit le long des contours de l&apos;image. Donne une douceur fluide et picturale.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRGBContrast</source>
        <translation>Superpose à chaque canal de couleur sa version adoucie. Donne un rayonnement intense aux couleurs fortes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRelief</source>
        <translation>Met l&apos;image en relief doux, éventuellement teinté. Pour un effet de volume discret.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars</source>
        <translation>Place un ciel étoilé au-dessus d&apos;un horizon. Pour les images de nuit et les ciels du soir.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth</source>
        <translation>Applique une texture de tissu en relief sur l&apos;image. Donne l&apos;impression d&apos;une image imprimée sur étoffe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack</source>
        <translation>Applique une texture de craquelures sur l&apos;image. Pour un aspect vieilli comme une peinture craquelée ou un vieux crépi.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDouble</source>
        <translation>Superpose une seconde image à la photo comme dans une double exposition. Pour des superpositions oniriques et artistiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDust</source>
        <translation>Parsème l&apos;image de poussières et de peluches, de densité et taille réglables. Pour l&apos;aspect des vieux tirages et films.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFilmframe</source>
        <translation>Applique un cadre de film, comme un bord de pellicule 35 mm ou d&apos;instantané. Pour un rendu de présentation argentique.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework</source>
        <translation>Ajoute un feu d&apos;artifice de taille, couleur et position réglables. Pour des photos de nuit festives.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow</source>
        <translation>Place une lueur tournée et mise à l&apos;échelle à l&apos;endroit choisi. Pour des accents lumineux comme un soleil ou une lampe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLight</source>
        <translation>Applique sur toute l&apos;image une texture lumineuse dans la teinte choisie. Pour des entrées de lumière, des taches lumineuses et un éclairage d&apos;ambiance.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen</source>
        <translation>Applique une texture de lin sur l&apos;image. Lui donne l&apos;aspect d&apos;une impression ou d&apos;une peinture sur toile.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal</source>
        <translation>Applique une texture de métal avec source lumineuse réglable. Donne l&apos;aspect d&apos;une image gravée sur tôle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePaper</source>
        <translation>Applique une texture de papier teinté sur l&apos;image. Pour l&apos;impression d&apos;un tirage sur papier artisanal.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureProjection</source>
        <translation>Projette l&apos;image dans une pièce comme avec un projecteur, avec perspective et effet miroir réglables. Pour des mises en scène et des visuels de présentation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle</source>
        <translation>Découpe visuellement l&apos;image en pièces de puzzle aux bords éclairés. Pour des collages ludiques et des cartes de vœux.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot</source>
        <translation>Ajoute un faisceau de projecteur à l&apos;endroit choisi. Met un sujet en lumière de façon dramatique.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureStone</source>
        <translation>Applique une texture de pierre selon un angle et une position réglables. Donne l&apos;aspect d&apos;une image peinte sur roche ou maçonnerie.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureTone</source>
        <translation>Colore l&apos;image avec une texture tournée, séparément pour les ombres et les hautes lumières. Pour des ambiances colorées à la texture vivante.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureVignette</source>
        <translation>Un vignetage tiré d&apos;une texture plutôt que d&apos;un dégradé lisse, avec arrondi et position réglables. Pour des bords irréguliers et artistiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave</source>
        <translation>Applique en relief une texture de vagues éclairée par une source réglable. Donne l&apos;impression de regarder à travers de l&apos;eau agitée ou du verre cannelé.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream</source>
        <translation>Style photo aux tons pastel délicats et crémeux. Pour des images douces et romantiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross</source>
        <translation>Imite le traitement croisé du film : couleurs décalées, contraste dur, grain et vignetage. Pour un rendu rétro tapageur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan</source>
        <translation>Style de portrait aux détails durs, aux couleurs désaturées et au contraste fort. Pour des visages de caractère marquants.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey</source>
        <translation>Style photo à dominante claire, aux ombres douces et aux couleurs blanchies. Pour des portraits et photos de produits aérés et lumineux.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHolga</source>
        <translation>Imite un appareil en plastique simple : flou et vignetage vers les bords, grain et couleurs décalées. Pour un rendu lo-fi ludique.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer</source>
        <translation>Style photo aux couleurs d&apos;automne chaudes et dorées, avec un léger rayonnement. Pour les paysages d&apos;automne.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared</source>
        <translation>Imite le film infrarouge : couleurs en grande partie retirées par un filtre coloré, avec un léger rayonnement et du grain. Pour des paysages surréalistes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint</source>
        <translation>Imite un tirage lith : ombres dures, hautes lumières douces et teintées, grain grossier. Pour des noir et blanc expressifs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLomo</source>
        <translation>Imite un appareil 35 mm ludique : couleurs vives, fort vignetage et grain. Pour des instantanés spontanés pleins de caractère.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey</source>
        <translation>Style photo à dominante sombre, aux ombres profondes et aux rares lumières. Pour des portraits et natures mortes dramatiques et mystérieux.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton</source>
        <translation>Superpose une version adoucie et claire à l&apos;image nette. Pour l&apos;aspect Orton lumineux et rêveur des paysages.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMconstgradlum</source>
        <translation>Tone mapping local qui pondère uniformément les gradients de luminosité. Donne un rendu des détails régulier sur toute l&apos;image.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMgradlum</source>
        <translation>Tone mapping local qui tient compte des gradients de luminosité du voisinage. Souligne contours et textures, pour l&apos;architecture et les paysages.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMintense</source>
        <translation>Tone mapping local qui renforce fortement les écarts avec le voisinage. Pour un rendu intense et dramatique, riche en structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMlummeangrad</source>
        <translation>Tone mapping local fondé sur la luminosité moyenne du voisinage et son gradient. Accentue les contours et garde les grandes surfaces calmes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeandiff</source>
        <translation>Tone mapping local qui aligne luminosité et couleur sur la moyenne du voisinage. Donne l&apos;aspect HDR marqué et surréaliste, aux couleurs et détails accentués.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanexp</source>
        <translation>Tone mapping local qui transpose la luminosité de façon exponentielle par rapport à la moyenne du voisinage. Éclaircit nettement les ombres tout en préservant les hautes lumières.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlin</source>
        <translation>Tone mapping local fondé sur le rapport entre chaque pixel et la moyenne de son voisinage. Un résultat net et contrasté.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlog</source>
        <translation>Tone mapping local qui mesure chaque pixel par rapport à la moyenne logarithmique de son voisinage. Atténue naturellement les grands écarts de luminosité.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMsigmoid</source>
        <translation>Tone mapping local avec une courbe en S autour de la luminosité du voisinage. Comprime doucement hautes lumières et ombres pour un rendu équilibré.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik</source>
        <translation>Recompose l&apos;image à partir de petites photos d&apos;un thème choisi. Pour des mosaïques thématiques et des affiches.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltColor</source>
        <translation>Un dégradé coloré sur l&apos;image, comme un filtre dégradé de couleur. Colore par exemple seulement le ciel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog</source>
        <translation>Applique une bande de brouillard texturé le long d&apos;une ligne choisie. Pour de la brume sur les vallées, l&apos;eau et les forêts.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma</source>
        <translation>Un dégradé de luminosité doux sur l&apos;image, comme un filtre gris dégradé. Assombrit par exemple un ciel clair sans modifier le premier plan.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift</source>
        <translation>Ne garde nette qu&apos;une bande et adoucit de plus en plus en s&apos;en éloignant. Donne aux paysages et aux villes l&apos;aspect de maquettes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTrapez</source>
        <translation>Corrige la déformation trapézoïdale et étire l&apos;image. Pour les surfaces photographiées de biais, comme tableaux et panneaux.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl</source>
        <translation>Fait tourbillonner l&apos;image autour d&apos;un centre choisi. Pour des effets de tourbillon et de rêve.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen</source>
        <translation>Comme l&apos;accentuation de luminance (HD), avec une zone de recherche plus grande. Pour une accentuation particulièrement fine, mais plus lente.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater</source>
        <translation>Absorbe le rouge, puis le vert et le bleu selon la profondeur, comme l&apos;eau réelle. Donne l&apos;impression d&apos;une photo prise sous l&apos;eau.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare</source>
        <translation>Supprime le voile de lumière parasite que les zones claires posent sur l&apos;image. Rend contraste et couleurs aux prises de vue brumeuses ou à contre-jour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette</source>
        <translation>Assombrit ou éclaircit les bords de l&apos;image, avec une teinte au choix. Attire le regard vers le centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWarp</source>
        <translation>Floute le long de rayons vers un centre, avec rayonnement. Donne un effet de zoom ou de saut en hyperespace.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort</source>
        <translation>Déforme l&apos;image par des ondes horizontales et verticales. Pour des reflets dans l&apos;eau et des effets ludiques.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint</source>
        <translation>Met l&apos;image en relief éclairé à surface brillante. Donne l&apos;aspect d&apos;un moulage en cire.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedBW</source>
        <translation>Détermine les points noir et blanc d&apos;après la répartition pondérée des luminosités. Les pixels isolés comptent peu ; l&apos;étalement règle l&apos;intensité.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedRGB</source>
        <translation>Détermine les points noir et blanc de chaque canal d&apos;après sa répartition pondérée. Corrige automatiquement les dominantes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWhitebalance</source>
        <translation>Rend neutre une couleur choisie et corrige toute l&apos;image en conséquence. Supprime les dominantes dues à la lumière artificielle ou à l&apos;ombre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime</source>
        <translation>Modifie les couleurs comme si la photo avait été prise à une autre saison. Pour des ambiances automnales ou hivernales.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelautomaticbwpoint</source>
        <translation>Place automatiquement les points noir et blanc sur les pixels les plus sombres et les plus clairs. Exploite toute la gamme tonale sans réglage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelmanualbwpoint</source>
        <translation>Fixe à la main les points noir et blanc et étire les tons entre les deux. Pour plus de contraste ou une image volontairement douce.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint</source>
        <translation>Déplace ombres, tons moyens et hautes lumières selon des centiles de l&apos;histogramme. Ajuste les tons de façon ciblée et douce.</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Abendlicht</source>
        <translation>Lumière du soir</translation>
    </message>
    <message>
        <source>Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Bleistift</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>Comic</source>
        <translation>Bande dessinée</translation>
    </message>
    <message>
        <source>Farbtreu</source>
        <translation>Couleurs fidèles</translation>
    </message>
    <message>
        <source>Farbtreu hell</source>
        <translation>Couleurs fidèles, clair</translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation>Peinture</translation>
    </message>
    <message>
        <source>Landschaft klar</source>
        <translation>Paysage net</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation>Naturel</translation>
    </message>
    <message>
        <source>Natürlich klar</source>
        <translation>Naturel, net</translation>
    </message>
    <message>
        <source>Orton</source>
        <translation>Orton</translation>
    </message>
    <message>
        <source>Schwarzweiß</source>
        <translation>Noir et blanc</translation>
    </message>
    <message>
        <source>Schwarzweiß dramatisch</source>
        <translation>Noir et blanc dramatique</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sépia</translation>
    </message>
    <message>
        <source>Stadt kühl</source>
        <translation>Ville froide</translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation>Surréaliste</translation>
    </message>
    <message>
        <source>Surreal dramatisch</source>
        <translation>Surréaliste dramatique</translation>
    </message>
    <message>
        <source>Weiches Leuchten</source>
        <translation>Lueur douce</translation>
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
        <translation>Artistique</translation>
    </message>
    <message>
        <source>glow</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>monochrome</source>
        <translation>Monochrome</translation>
    </message>
    <message>
        <source>natural</source>
        <translation>Naturel</translation>
    </message>
    <message>
        <source>retinex</source>
        <translation>Couleurs fidèles</translation>
    </message>
    <message>
        <source>surreal</source>
        <translation>Surréaliste</translation>
    </message>
    <message>
        <source>user</source>
        <translation>Utilisateur</translation>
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
        <translation>64 bits</translation>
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
        <translation>Développement RAW</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Mappage des tons</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Alignement des images</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Charger un projet</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Enregistrer la carte de profondeur</translation>
    </message>
    <message>
        <source>HDR Erzeugung</source>
        <translation>Création HDR</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Suppression des fantômes</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Préparation des images</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Optimisation de l&apos;exposition</translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation>Charger les images</translation>
    </message>
    <message>
        <source>Automatische Geisterbild-Optimierung</source>
        <translation>Optimisation automatique de la suppression des fantômes</translation>
    </message>
    <message>
        <source>Suche Szenentyp und Intensität</source>
        <translation>Recherche du type de scène et de l&apos;intensité</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Charger une image</translation>
    </message>
    <message>
        <source>Neuberechnung</source>
        <translation>Recalcul</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Nettoyage des données d&apos;annulation</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Traitement par lot</translation>
    </message>
</context>
<context>
    <name>SFileFilters</name>
    <message>
        <source>Bilddateien</source>
        <translation>Fichiers image</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Lumivex-Halvero Projektdatei</source>
        <translation>Fichier projet Lumivex Halvero</translation>
    </message>
</context>
<context>
    <name>SafeFiles</name>
    <message>
        <source>die Einstellungen können nicht zwischengespeichert werden</source>
        <translation>les réglages ne peuvent pas être conservés dans une copie temporaire</translation>
    </message>
    <message>
        <source>die Datei fehlt</source>
        <translation>le fichier est absent</translation>
    </message>
    <message>
        <source>ein Ordner, keine Datei</source>
        <translation>un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation>un tube (FIFO), pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>ein Gerät, keine gewöhnliche Datei</source>
        <translation>un périphérique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>ein Socket, keine gewöhnliche Datei</source>
        <translation>un socket, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>ein symbolischer Verweis, keine gewöhnliche Datei</source>
        <translation>un lien symbolique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>ein symbolischer Verweis, der aus seinem Ordner hinausführt</source>
        <translation>un lien symbolique qui mène hors de son dossier</translation>
    </message>
    <message>
        <source>eine Schleife symbolischer Verweise</source>
        <translation>une boucle de liens symboliques</translation>
    </message>
    <message>
        <source>zu groß (%1 Bytes)</source>
        <translation>trop grand (%1 octets)</translation>
    </message>
    <message>
        <source>%1 wird nicht gelesen: %2</source>
        <translation>%1 n&apos;est pas lu : %2</translation>
    </message>
    <message>
        <source>%1 wird nicht geschrieben: %2</source>
        <translation>%1 n&apos;est pas écrit : %2</translation>
    </message>
    <message>
        <source>eine Datei dieses Namens ist schon vorhanden</source>
        <translation>un fichier de ce nom existe déjà</translation>
    </message>
    <message>
        <source>kein freier Name mehr</source>
        <translation>plus aucun nom libre</translation>
    </message>
</context>
<context>
    <name>SePaCompositeImage</name>
    <message>
        <source>Die Datei ist kein lesbares Bild.</source>
        <translation>Le fichier n&apos;est pas une image lisible.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher, um das Bild zu laden.</source>
        <translation>Mémoire insuffisante pour charger l&apos;image.</translation>
    </message>
    <message>
        <source>Diese Art von Bilddaten wird nicht unterstützt.</source>
        <translation>Ce type de données d&apos;image n&apos;est pas pris en charge.</translation>
    </message>
</context>
<context>
    <name>SettingsFiles</name>
    <message>
        <source>eine Schleife symbolischer Verweise</source>
        <translation>une boucle de liens symboliques</translation>
    </message>
    <message>
        <source>ein Ordner steht an Stelle der Datei</source>
        <translation>un dossier se trouve à la place du fichier</translation>
    </message>
    <message>
        <source>eine Pipe (FIFO), keine gewöhnliche Datei</source>
        <translation>un tube (FIFO), pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>ein Gerät oder Socket, keine gewöhnliche Datei</source>
        <translation>un périphérique ou socket, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 kann nicht gelesen oder geschrieben werden: %2</source>
        <translation>Le fichier de réglages %1 ne peut être ni lu ni écrit : %2</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 wird nicht gelesen: %2</source>
        <translation>Le fichier de réglages %1 n&apos;est pas lu : %2</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1 wird nicht gelesen: %2; beiseitegelegt als %3</source>
        <translation>Le fichier de réglages %1 n&apos;est pas lu : %2 ; mis de côté sous %3</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialisation du système</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Statistik</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Démarrages du programme</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Chargement et enregistrement</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Images uniques chargées</translation>
    </message>
    <message>
        <source>Belichtungsreihen eingeladen</source>
        <translation>Bracketings chargés</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Images finales enregistrées</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Projets existants chargés</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>Nouveaux projets créés</translation>
    </message>
    <message>
        <source>In Belichtungsreihen geladene Bilddateien</source>
        <translation>Fichiers image chargés dans des bracketings</translation>
    </message>
    <message>
        <source>Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe</source>
        <translation>Nombre moyen de fichiers image par bracketing</translation>
    </message>
    <message>
        <source>Höchste Anzahl von Bilddateien in einer Belichtungsreihe</source>
        <translation>Nombre maximal de fichiers image dans un bracketing</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Plus grand fichier image chargé (en mégapixels)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>Fichiers image envoyés à des programmes externes</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Fichiers image importés depuis le module externe</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Images uniques chargées par glisser-déposer</translation>
    </message>
    <message>
        <source>Belichtungsreihen per Drag &amp; Drop geladen</source>
        <translation>Bracketings chargés par glisser-déposer</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projets chargés par glisser-déposer</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Dossiers chargés par glisser-déposer</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-traitement et préréglages</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Calcul le plus long (en secondes)</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Préréglages créés</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Préréglages supprimés</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Préréglages renommés</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Utilisation des modules</translation>
    </message>
    <message>
        <source>Panoramaviewer geöffnet</source>
        <translation>Visionneuse panoramique ouverte</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>Informations EXIF ouvertes</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>Développement RAW ouvert</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Hochkontrast&apos;</source>
        <translation>Dynamique HDR automatique &apos;Contraste élevé&apos;</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Optimal&apos;</source>
        <translation>Dynamique HDR automatique &apos;Optimal&apos;</translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Komprimiert&apos;</source>
        <translation>Dynamique HDR automatique &apos;Compressé&apos;</translation>
    </message>
    <message>
        <source>Luminance-Map angesehen</source>
        <translation>Carte de luminance affichée</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Préférences ouvertes</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Aide ouverte</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Site web consulté</translation>
    </message>
    <message>
        <source>Updatepage aufgerufen</source>
        <translation>Page de mise à jour consultée</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>Fenêtre À propos affichée</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Fenêtres réinitialisées</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Fonctions supplémentaires</translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation>Images d&apos;entrée recadrées</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Bracketing retourné horizontalement</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Bracketing retourné verticalement</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Bracketing pivoté à gauche</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Bracketing pivoté à droite</translation>
    </message>
    <message>
        <source>Verschiebungen nachträglich ausgerichtet</source>
        <translation>Décalages alignés après coup</translation>
    </message>
    <message>
        <source>Rotation nachträglich ausgerichtet</source>
        <translation>Rotation alignée après coup</translation>
    </message>
    <message>
        <source>Zoom nachträglich ausgerichtet</source>
        <translation>Zoom aligné après coup</translation>
    </message>
    <message>
        <source>Mikrodetails nachträglich ausgerichtet</source>
        <translation>Micro-détails alignés après coup</translation>
    </message>
    <message>
        <source>Megapixel/Sekunde</source>
        <translation>mégapixels/seconde</translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>activer</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>désactiver</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>Tout activer</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>Activer jusqu&apos;à celui-ci</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>N&apos;activer que celui-ci</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>Tout désactiver</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>réinitialiser</translation>
    </message>
</context>
<context>
    <name>_QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation>réinitialiser</translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Création des images d&apos;aperçu</translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation>Création de la galerie</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Veuillez patienter un instant</translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation>Échap pour annuler</translation>
    </message>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation>temps de calcul restant</translation>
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
        <translation>secondes</translation>
    </message>
    <message>
        <source>Geisterbild Optimierung wird durchgeführt</source>
        <translation>Optimisation de la suppression des fantômes</translation>
    </message>
</context>
</TS>
