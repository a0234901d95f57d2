<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="VersionInfo.InternalName">
        <source>InternalName</source>
        <translation>Deutsch</translation>
    </message>
    <message id="VersionInfo.FileDescription">
        <source>FileDescription</source>
        <translation>Deutsche Texte für Sonarklink</translation>
    </message>
    <message id="VersionInfo.Comments">
        <source>Comments</source>
        <translation>Sprachpaket für Sonarklink</translation>
    </message>
    <message id="VersionInfo.LegalCopyright">
        <source>LegalCopyright</source>
        <translation>Übersetzung © Zelvar SA</translation>
    </message>
    <message id="11">
        <source>Lost connection to Sonark Lab!
  1. Remove USB cable and switch off device
  2. Switch device on again and plug-in USB cable
  3. Press OK to continue</source>
        <translation>Verbindung zum Sonark Lab unterbrochen!
  1. USB-Kabel abziehen und Gerät ausschalten
  2. Gerät wieder einschalten und USB-Kabel einstecken
  3. Mit OK fortfahren</translation>
    </message>
    <message id="12">
        <source>0.1 ms</source>
        <translation>0,1 ms</translation>
    </message>
    <message id="13">
        <source>0.2 ms</source>
        <translation>0,2 ms</translation>
    </message>
    <message id="14">
        <source>0.3 ms</source>
        <translation>0,3 ms</translation>
    </message>
    <message id="15">
        <source>0.4 ms</source>
        <translation>0,4 ms</translation>
    </message>
    <message id="16">
        <source>0.5 ms</source>
        <translation>0,5 ms</translation>
    </message>
    <message id="17">
        <source>1 ms</source>
        <translation>1 ms</translation>
    </message>
    <message id="18">
        <source>5 ms</source>
        <translation>5 ms</translation>
    </message>
    <message id="19">
        <source>10 ms</source>
        <translation>10 ms</translation>
    </message>
    <message id="20">
        <source>Failed to open file</source>
        <translation>Datei konnte nicht geöffnet werden</translation>
    </message>
    <message id="21">
        <source>Value out of range! Valid range:</source>
        <translation>Wert außerhalb des gültigen Bereichs! Gültiger Bereich:</translation>
    </message>
    <message id="143">
        <source>Select and connect the device</source>
        <translation>Gerät auswählen und verbinden</translation>
    </message>
    <message id="144">
        <source>Zelvar</source>
        <translation>Zelvar</translation>
    </message>
    <message id="145">
        <source>Software\Zelvar\Sonarklink\Settings</source>
        <translation>Software\Zelvar\Sonarklink\Settings</translation>
    </message>
    <message id="150">
        <source>Software\Zelvar\ZvUpgrade\Settings</source>
        <translation>Software\Zelvar\ZvUpgrade\Settings</translation>
    </message>
    <message id="151">
        <source>Pfad</source>
        <translation>Pfad</translation>
    </message>
    <message id="152">
        <source>LanguageFile</source>
        <translation>LanguageFile</translation>
    </message>
    <message id="153">
        <source>DataFolder</source>
        <translation>DataFolder</translation>
    </message>
    <message id="155">
        <source>DTFormat</source>
        <translation>DTFormat</translation>
    </message>
    <message id="161">
        <source>Sonarklink_*.dll</source>
        <translation>Sonarklink_*.dll</translation>
    </message>
    <message id="162">
        <source>ZvUpgrade.chm</source>
        <translation>ZvUpgrade.chm</translation>
    </message>
    <message id="163">
        <source>ZvUpgrade.exe</source>
        <translation>ZvUpgrade.exe</translation>
    </message>
    <message id="1000">
        <source>The registry entry could not be written.</source>
        <translation>Der Eintrag in den Einstellungen konnte nicht geschrieben werden.</translation>
    </message>
    <message id="1002">
        <source>The folder for saving the files is incorrect.
Please change the menu Edit, Setup, before you start the upgrade.</source>
        <translation>Der Ordner zum Speichern der Dateien ist ungültig.
Bitte ändern Sie ihn vor dem Upgrade unter Bearbeiten, Anwendungseinstellungen.</translation>
    </message>
    <message id="1003">
        <source>You don't have write permission for the folder in which the files should be stored.
Please change in the menu Edit, Setup, before you start the upgrade.</source>
        <translation>Sie haben keine Schreibberechtigung für den Ordner, in dem die Dateien gespeichert werden sollen.
Bitte ändern Sie ihn vor dem Upgrade unter Bearbeiten, Anwendungseinstellungen.</translation>
    </message>
    <message id="1004">
        <source>An unexpected error occurred that the program did not handle.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten, den das Programm nicht behandeln konnte.</translation>
    </message>
    <message id="1005">
        <source>Sonarklink Error</source>
        <translation>Sonarklink-Fehler</translation>
    </message>
    <message id="1015">
        <source>Date/Time format:</source>
        <translation>Datums-/Zeitformat:</translation>
    </message>
    <message id="1020">
        <source>c:\temp</source>
        <translation>c:\temp</translation>
    </message>
    <message id="1021">
        <source>Page %d of %d</source>
        <translation>Seite %d von %d</translation>
    </message>
    <message id="1022">
        <source>MM/dd/yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message id="1023">
        <source>dd-MM-yyyy</source>
        <translation>d.M.yyyy</translation>
    </message>
    <message id="1024">
        <source>dd/MM/yyyy</source>
        <translation>yyyy-MM-dd</translation>
    </message>
    <message id="1025">
        <source>dd.MM.yyyy</source>
        <translation>dd.MM.yy</translation>
    </message>
    <message id="1030">
        <source>h:mm tt</source>
        <translation>HH:mm:ss</translation>
    </message>
    <message id="1031">
        <source>h:mmt</source>
        <translation>HH:mm</translation>
    </message>
    <message id="1032">
        <source>H:mm</source>
        <translation>H:mm:ss</translation>
    </message>
    <message id="1033">
        <source>HH:mm</source>
        <translation>H:mm</translation>
    </message>
    <message id="1135">
        <source>Zelvar Sonarklink</source>
        <translation>Zelvar Sonarklink</translation>
    </message>
    <message id="1140">
        <source>This is not a Sonarklink project file or there was an error while reading.</source>
        <translation>Dies ist keine Sonarklink-Projektdatei, oder beim Lesen ist ein Fehler aufgetreten.</translation>
    </message>
    <message id="1141">
        <source>Sonark measurement objects</source>
        <translation>Sonark-Messobjekte</translation>
    </message>
    <message id="1142">
        <source>Would you like to save changes in your Project?</source>
        <translation>Möchten Sie die Änderungen am Projekt speichern?</translation>
    </message>
    <message id="1143">
        <source>Zelvar</source>
        <translation>Zelvar</translation>
    </message>
    <message id="1150">
        <source>Delete all data on device failed!</source>
        <translation>Löschen aller Daten auf dem Gerät fehlgeschlagen!</translation>
    </message>
    <message id="1154">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="1160">
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message id="1165">
        <source>Do you really want to delete the selected measurement objects?</source>
        <translation>Möchten Sie die ausgewählten Messobjekte wirklich löschen?</translation>
    </message>
    <message id="1166">
        <source>Poisson's Ratio + E-Modulus</source>
        <translation>Querdehnzahl + E-Modul</translation>
    </message>
    <message id="1170">
        <source>[Add]</source>
        <translation>[Hinzufügen]</translation>
    </message>
    <message id="1171">
        <source>Unnamed</source>
        <translation>Unbenannt</translation>
    </message>
    <message id="1172">
        <source>Sonarklink Version %d.%d.%d.%d</source>
        <translation>Sonarklink Version %d.%d.%d.%d</translation>
    </message>
    <message id="1173">
        <source>Delete all data on Sonark succeeded.</source>
        <translation>Alle Daten auf dem Sonark wurden gelöscht.</translation>
    </message>
    <message id="1174">
        <source>You are not connected to a Sonark.
Therefore no data was deleted.</source>
        <translation>Sie sind nicht mit einem Sonark verbunden.
Es wurden daher keine Daten gelöscht.</translation>
    </message>
    <message id="1175">
        <source>Do you really want to delete all objects on Sonark?</source>
        <translation>Möchten Sie wirklich alle Objekte auf dem Sonark löschen?</translation>
    </message>
    <message id="1176">
        <source>Do really want to reset the object ID counter to 1 on Sonark?</source>
        <translation>Möchten Sie den Objekt-ID-Zähler auf dem Sonark wirklich auf 1 zurücksetzen?</translation>
    </message>
    <message id="1177">
        <source>Reset of object ID counter on Sonark failed.</source>
        <translation>Zurücksetzen des Objekt-ID-Zählers auf dem Sonark fehlgeschlagen.</translation>
    </message>
    <message id="1178">
        <source>Reset of object ID counter on Sonark succeeded.</source>
        <translation>Der Objekt-ID-Zähler auf dem Sonark wurde zurückgesetzt.</translation>
    </message>
    <message id="1180">
        <source>Do you really want to restore all orignal (downloaded) data?</source>
        <translation>Möchten Sie wirklich alle ursprünglichen (heruntergeladenen) Daten wiederherstellen?</translation>
    </message>
    <message id="1181">
        <source>SONARKLINK_ENU.PDF</source>
        <translation>SONARKLINK_ENU.PDF</translation>
    </message>
    <message id="1182">
        <source>Objects</source>
        <translation>Objekte</translation>
    </message>
    <message id="1183">
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message id="1211">
        <source>Device name:</source>
        <translation>Gerätename:</translation>
    </message>
    <message id="1212">
        <source>Serial number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message id="1213">
        <source>Software version:</source>
        <translation>Softwareversion:</translation>
    </message>
    <message id="1214">
        <source>Hardware index:</source>
        <translation>Hardwareindex:</translation>
    </message>
    <message id="1226">
        <source>MPa</source>
        <translation>MPa</translation>
    </message>
    <message id="1227">
        <source>N/mm2</source>
        <translation>N/mm²</translation>
    </message>
    <message id="1228">
        <source>Kg/cm2</source>
        <translation>kg/cm²</translation>
    </message>
    <message id="1229">
        <source>psi</source>
        <translation>psi</translation>
    </message>
    <message id="1240">
        <source>Selected objects:</source>
        <translation>Ausgewählte Objekte:</translation>
    </message>
    <message id="1241">
        <source>Total objects:</source>
        <translation>Objekte gesamt:</translation>
    </message>
    <message id="1242">
        <source>Expanding:</source>
        <translation>Aufklappen:</translation>
    </message>
    <message id="1243">
        <source>Updating:</source>
        <translation>Aktualisieren:</translation>
    </message>
    <message id="1244">
        <source>1. What do you want to export?</source>
        <translation>1. Was möchten Sie exportieren?</translation>
    </message>
    <message id="1245">
        <source>Headers only</source>
        <translation>Nur Kopfzeilen</translation>
    </message>
    <message id="1250">
        <source>As is</source>
        <translation>Wie angezeigt</translation>
    </message>
    <message id="1251">
        <source>Headers and details</source>
        <translation>Kopfzeilen und Details</translation>
    </message>
    <message id="1252">
        <source>2. Select target</source>
        <translation>2. Ziel wählen</translation>
    </message>
    <message id="1253">
        <source>One file only</source>
        <translation>Nur eine Datei</translation>
    </message>
    <message id="1254">
        <source>Each object to a separate file</source>
        <translation>Jedes Objekt in eine eigene Datei</translation>
    </message>
    <message id="1255">
        <source>Copy to clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message id="1260">
        <source>3. Select data</source>
        <translation>3. Daten wählen</translation>
    </message>
    <message id="1261">
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message id="1262">
        <source>Selection only</source>
        <translation>Nur Auswahl</translation>
    </message>
    <message id="1263">
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message id="1264">
        <source>PNG graphic file (recommended)</source>
        <translation>PNG-Grafikdatei (empfohlen)</translation>
    </message>
    <message id="1265">
        <source>Bitmap graphic file</source>
        <translation>Bitmap-Grafikdatei</translation>
    </message>
    <message id="1270">
        <source>JPG graphic file</source>
        <translation>JPG-Grafikdatei</translation>
    </message>
    <message id="1271">
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message id="1272">
        <source>Sonarklink Graphic</source>
        <translation>Sonarklink-Grafik</translation>
    </message>
    <message id="1273">
        <source>Sonarklink Data</source>
        <translation>Sonarklink-Daten</translation>
    </message>
    <message id="1274">
        <source>CSV Comma separated values file</source>
        <translation>CSV-Datei (kommagetrennte Werte)</translation>
    </message>
    <message id="1275">
        <source>1. Select target</source>
        <translation>1. Ziel wählen</translation>
    </message>
    <message id="1280">
        <source>2. Select data</source>
        <translation>2. Daten wählen</translation>
    </message>
    <message id="1281">
        <source>Please wait while preparing for export...</source>
        <translation>Bitte warten, der Export wird vorbereitet...</translation>
    </message>
    <message id="1282">
        <source>Bitmap creation failed because target Bitmap is to large!</source>
        <translation>Das Bitmap konnte nicht erstellt werden, da es zu groß ist!</translation>
    </message>
    <message id="1283">
        <source>Copy to Clipboard failed!</source>
        <translation>Kopieren in die Zwischenablage fehlgeschlagen!</translation>
    </message>
    <message id="1284">
        <source>Exporting %s ...</source>
        <translation>%s wird exportiert ...</translation>
    </message>
    <message id="1285">
        <source>Encoding of graphic file failed. This can happen on very large files.</source>
        <translation>Die Grafikdatei konnte nicht codiert werden. Das kann bei sehr großen Dateien vorkommen.</translation>
    </message>
    <message id="1290">
        <source>Creating %s ...</source>
        <translation>%s wird erstellt ...</translation>
    </message>
    <message id="1292">
        <source>The download of measurements from Sonark Lab failed!</source>
        <translation>Das Herunterladen der Messungen vom Sonark Lab ist fehlgeschlagen!</translation>
    </message>
    <message id="1293">
        <source>No measurements found on Sonark Lab device!</source>
        <translation>Keine Messungen auf dem Sonark Lab gefunden!</translation>
    </message>
    <message id="1300">
        <source>Id</source>
        <translation>ID</translation>
    </message>
    <message id="1303">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="1306">
        <source>Date &amp; Time</source>
        <translation>Datum &amp; Zeit</translation>
    </message>
    <message id="1314">
        <source>Measurement Type</source>
        <translation>Messart</translation>
    </message>
    <message id="1315">
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message id="1316">
        <source>Time 1</source>
        <translation>Laufzeit 1</translation>
    </message>
    <message id="1317">
        <source>Compressive Strength</source>
        <translation>Druckfestigkeit</translation>
    </message>
    <message id="1318">
        <source>Conversion Curve</source>
        <translation>Umrechnungskurve</translation>
    </message>
    <message id="1319">
        <source>Time 2</source>
        <translation>Laufzeit 2</translation>
    </message>
    <message id="1320">
        <source>Rebound Value</source>
        <translation>Rückprallwert</translation>
    </message>
    <message id="1321">
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message id="1322">
        <source>Distance</source>
        <translation>Messstrecke</translation>
    </message>
    <message id="1325">
        <source>Crack Depth</source>
        <translation>Risstiefe</translation>
    </message>
    <message id="1328">
        <source>Correction Factor</source>
        <translation>Korrekturfaktor</translation>
    </message>
    <message id="1331">
        <source>The device data structure has changed!
All measurements on the device must be saved in a project file now; afterwards they will be deleted on the device.</source>
        <translation>Die Datenstruktur des Geräts hat sich geändert!
Alle Messungen auf dem Gerät müssen jetzt in einer Projektdatei gespeichert werden; danach werden sie auf dem Gerät gelöscht.</translation>
    </message>
    <message id="1332">
        <source>If you don't save the data it will be lost irrevocably!</source>
        <translation>Wenn Sie die Daten nicht speichern, gehen sie unwiderruflich verloren!</translation>
    </message>
    <message id="1333">
        <source>%d characters at maximum
(A..Z, a..z, 0..9, _#%%-.)</source>
        <translation>Höchstens %d Zeichen
(A..Z, a..z, 0..9, _#%%-.)</translation>
    </message>
    <message id="1334">
        <source>The entered name for the curve is not valid.
The curve has not been created!</source>
        <translation>Der eingegebene Name der Kurve ist ungültig.
Die Kurve wurde nicht erstellt!</translation>
    </message>
    <message id="1335">
        <source>There is already a curve with this name.
The curve has not been created!</source>
        <translation>Es gibt bereits eine Kurve mit diesem Namen.
Die Kurve wurde nicht erstellt!</translation>
    </message>
    <message id="1336">
        <source>The valid range for the speed (v) is too small.
The curve has not been created!</source>
        <translation>Der gültige Geschwindigkeitsbereich (v) ist zu klein.
Die Kurve wurde nicht erstellt!</translation>
    </message>
    <message id="1337">
        <source>There are negative curve values.
The curve has not been created!</source>
        <translation>Die Kurve hat negative Werte.
Die Kurve wurde nicht erstellt!</translation>
    </message>
    <message id="1338">
        <source>The curve is not monotonically rising.
The curve has not been created!</source>
        <translation>Die Kurve steigt nicht streng monoton.
Die Kurve wurde nicht erstellt!</translation>
    </message>
    <message id="1339">
        <source>Some conversion values are out of range.
The curve has not been created!</source>
        <translation>Einige Umrechnungswerte liegen außerhalb des Bereichs.
Die Kurve wurde nicht erstellt!</translation>
    </message>
    <message id="1340">
        <source>The new curve has been created successfully.</source>
        <translation>Die neue Kurve wurde erstellt.</translation>
    </message>
    <message id="1341">
        <source>Do you really want to delete the selected conversion curve?</source>
        <translation>Möchten Sie die ausgewählte Umrechnungskurve wirklich löschen?</translation>
    </message>
    <message id="1342">
        <source>Failed to download conversion curve(s) from Sonark Lab device.</source>
        <translation>Umrechnungskurve(n) konnten nicht vom Sonark Lab geladen werden.</translation>
    </message>
    <message id="1343">
        <source>Failed to upload conversion curve(s) to Sonark Lab device.</source>
        <translation>Umrechnungskurve(n) konnten nicht zum Sonark Lab übertragen werden.</translation>
    </message>
    <message id="1344">
        <source>[Empty]</source>
        <translation>[Leer]</translation>
    </message>
    <message id="1345">
        <source>Failed to delete conversion curve(s) on Sonark Lab device.</source>
        <translation>Umrechnungskurve(n) konnten auf dem Sonark Lab nicht gelöscht werden.</translation>
    </message>
    <message id="1346">
        <source>Failed to save conversion curve to file %s.</source>
        <translation>Die Umrechnungskurve konnte nicht in der Datei %s gespeichert werden.</translation>
    </message>
    <message id="1347">
        <source>Failed to delete conversion curve file %s.</source>
        <translation>Die Datei der Umrechnungskurve %s konnte nicht gelöscht werden.</translation>
    </message>
    <message id="1348">
        <source>Failed to create conversion curve file path %s.</source>
        <translation>Der Pfad der Kurvendatei %s konnte nicht angelegt werden.</translation>
    </message>
    <message id="1349">
        <source>Failed to load conversion curve from file %s.</source>
        <translation>Die Umrechnungskurve konnte nicht aus der Datei %s geladen werden.</translation>
    </message>
    <message id="1350">
        <source>The data structure of the device you are about to connect to is not compatible with the currently loaded project data. 
You should first save and close the current project!</source>
        <translation>Die Datenstruktur des Geräts, mit dem Sie sich verbinden wollen, passt nicht zu den Daten des geladenen Projekts. 
Speichern und schließen Sie zuerst das aktuelle Projekt!</translation>
    </message>
    <message id="1360">
        <source>This Function is only available in conjunction with a Sonark Lab+ device!</source>
        <translation>Diese Funktion steht nur mit einem Sonark Lab+ zur Verfügung!</translation>
    </message>
    <message id="1361">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="1380">
        <source>Update Sonarklink to version %s</source>
        <translation>Sonarklink auf Version %s aktualisieren</translation>
    </message>
    <message id="1381">
        <source>Update Sonark Lab/Lab+ to version %s</source>
        <translation>Sonark Lab/Lab+ auf Version %s aktualisieren</translation>
    </message>
    <message id="1382">
        <source>New version available!</source>
        <translation>Neue Version verfügbar!</translation>
    </message>
    <message id="1384">
        <source>https://www.zelvar.example/feedback</source>
        <translation>https://www.zelvar.example/feedback</translation>
    </message>
    <message id="1390">
        <source>Density:</source>
        <translation>Rohdichte:</translation>
    </message>
    <message id="1391">
        <source>Poisson's Ratio:</source>
        <translation>Querdehnzahl:</translation>
    </message>
    <message id="1392">
        <source>E-Modulus:</source>
        <translation>E-Modul:</translation>
    </message>
    <message id="1393">
        <source>Velocity 2:</source>
        <translation>Geschwindigkeit 2:</translation>
    </message>
    <message id="20000">
        <source>Serial</source>
        <translation>Seriell</translation>
    </message>
    <message id="20003">
        <source>Search %s device on %s...</source>
        <translation>Suche %s-Gerät an %s...</translation>
    </message>
    <message id="20004">
        <source>could not open port.</source>
        <translation>Port konnte nicht geöffnet werden.</translation>
    </message>
    <message id="20006">
        <source>No device of the required type found.</source>
        <translation>Kein Gerät des gesuchten Typs gefunden.</translation>
    </message>
    <message id="20007">
        <source> %s   Serial: %s</source>
        <translation> %s   Seriennr.: %s</translation>
    </message>
    <message id="20010">
        <source>could not open port: %s does not exist.</source>
        <translation>Port konnte nicht geöffnet werden: %s existiert nicht.</translation>
    </message>
    <message id="20012">
        <source>could not open port: %s is in use by another program.</source>
        <translation>Port konnte nicht geöffnet werden: %s wird von einem anderen Programm benutzt.</translation>
    </message>
    <message id="20013">
        <source>could not open port: %s cannot be used as a serial port (error %d).</source>
        <translation>Port konnte nicht geöffnet werden: %s ist als serieller Port nicht nutzbar (Fehler %d).</translation>
    </message>
    <message id="20014">
        <source>Finished device search, the serial port could not be opened.</source>
        <translation>Gerätesuche beendet, der serielle Port konnte nicht geöffnet werden.</translation>
    </message>
    <message id="20015">
        <source>The device %s given with --device does not exist.</source>
        <translation>Das mit --device angegebene Gerät %s existiert nicht.</translation>
    </message>
    <message id="20029">
        <source>No remote login implemented.</source>
        <translation>Keine Fernanmeldung implementiert.</translation>
    </message>
    <message id="20030">
        <source>Device type:	%s&#xd;
Serial number:	%s&#xd;
Firmware Version:	%s&#xd;
Hardware revision:	%s&#xd;
Signature:	%s</source>
        <translation>Gerätetyp:	%s&#xd;
Seriennummer:	%s&#xd;
Firmware-Version:	%s&#xd;
Hardware-Revision:	%s&#xd;
Signatur:	%s</translation>
    </message>
    <message id="21001">
        <source>Shows information about the device </source>
        <translation>Zeigt Informationen über das Gerät </translation>
    </message>
    <message id="21003">
        <source>Advance to the next step</source>
        <translation>Weiter zum nächsten Schritt</translation>
    </message>
    <message id="21004">
        <source>Abort this application</source>
        <translation>Diese Anwendung abbrechen</translation>
    </message>
    <message id="21005">
        <source>Return to the last page</source>
        <translation>Zurück zur vorigen Seite</translation>
    </message>
    <message id="21006">
        <source>Proceed with your selection</source>
        <translation>Mit Ihrer Auswahl fortfahren</translation>
    </message>
    <message id="21007">
        <source>Search device on any COM port</source>
        <translation>Gerät an allen COM-Ports suchen</translation>
    </message>
    <message id="21008">
        <source>Enter the IP address of the device</source>
        <translation>IP-Adresse des Geräts eingeben</translation>
    </message>
    <message id="21009">
        <source>Enter the COM port number the device is connected to</source>
        <translation>Nummer des COM-Ports eingeben, an dem das Gerät angeschlossen ist</translation>
    </message>
    <message id="21010">
        <source>Choose how the device is connected to this PC</source>
        <translation>Wählen Sie, wie das Gerät mit diesem PC verbunden ist</translation>
    </message>
    <message id="21011">
        <source>Stop the device search after the first device is found</source>
        <translation>Gerätesuche nach dem ersten gefundenen Gerät beenden</translation>
    </message>
    <message id="21012">
        <source>Select the device from the list of found devices</source>
        <translation>Gerät aus der Liste der gefundenen Geräte wählen</translation>
    </message>
    <message id="21013">
        <source>Status information about the device search process</source>
        <translation>Statusinformationen zur Gerätesuche</translation>
    </message>
    <message id="21020">
        <source>&lt; Back</source>
        <translation>&lt; Zurück</translation>
    </message>
    <message id="21021">
        <source>Next &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message id="21022">
        <source>Finish</source>
        <translation>Fertig stellen</translation>
    </message>
    <message id="21023">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="21038">
        <source>Finished device search, no device found.</source>
        <translation>Gerätesuche beendet, kein Gerät gefunden.</translation>
    </message>
    <message id="21039">
        <source>Open dialog-specific Help</source>
        <translation>Hilfe zu diesem Dialog öffnen</translation>
    </message>
    <message id="21040">
        <source>Serial</source>
        <translation>Seriell</translation>
    </message>
    <message id="21041">
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message id="21042">
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message id="21043">
        <source>%s   Serial number: %s    %s</source>
        <translation>%s   Seriennummer: %s    %s</translation>
    </message>
    <message id="21044">
        <source>bad connection!</source>
        <translation>Verbindung fehlerhaft!</translation>
    </message>
    <message id="21045">
        <source>Finished device search, found device(s):</source>
        <translation>Gerätesuche beendet, gefundene Geräte:</translation>
    </message>
    <message id="21046">
        <source>No device has been found.
Please check:
 - Is the device switched on and connected to this PC?
 - Are the right device type and connection type chosen?
If the device still cannot be found, please ask your IT administrator or visit the Zelvar web site.

Retry?</source>
        <translation>Es wurde kein Gerät gefunden.
Bitte prüfen Sie:
 - Ist das Gerät eingeschaltet und mit diesem PC verbunden?
 - Sind der richtige Gerätetyp und die richtige Verbindungsart gewählt?
Wenn das Gerät weiterhin nicht gefunden wird, wenden Sie sich an Ihren IT-Administrator oder besuchen Sie die Website von Zelvar.

Erneut versuchen?</translation>
    </message>
    <message id="22002">
        <source>Zelvar</source>
        <translation>Zelvar</translation>
    </message>
    <message id="22005">
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message id="22007">
        <source>There is no update available. &#xd;
You are already using the most recent version of %s.</source>
        <translation>Es ist kein Update verfügbar. &#xd;
Sie verwenden bereits die neueste Version von %s.</translation>
    </message>
    <message id="22009">
        <source>Found a newer version of %s on the server. &#xd;
 Server version: %s &#xd;
 Your version: %s</source>
        <translation>Auf dem Server wurde eine neuere Version von %s gefunden. &#xd;
 Serverversion: %s &#xd;
 Ihre Version: %s</translation>
    </message>
    <message id="22010">
        <source>Downloading %s</source>
        <translation>%s wird heruntergeladen</translation>
    </message>
    <message id="22017">
        <source>%s MB downloaded</source>
        <translation>%s MB heruntergeladen</translation>
    </message>
    <message id="22019">
        <source>Receiving update information...</source>
        <translation>Update-Informationen werden abgerufen...</translation>
    </message>
    <message id="22020">
        <source>Searching update for %s</source>
        <translation>Suche Update für %s</translation>
    </message>
    <message id="22021">
        <source>Next &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message id="22022">
        <source>&lt; Back</source>
        <translation>&lt; Zurück</translation>
    </message>
    <message id="22023">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="22024">
        <source>Finish</source>
        <translation>Fertig stellen</translation>
    </message>
    <message id="22032">
        <source>Repeatedly it was not possible to connect the PC to the Internet to check for newer firmware or OS for the %s device.
It is advisable to connect your PC once in a while to the Internet to keep the device firmware and OS up-to-date.</source>
        <translation>Der PC konnte wiederholt keine Internetverbindung herstellen, um nach neuerer Firmware oder neuerem Betriebssystem für das Gerät %s zu suchen.
Verbinden Sie Ihren PC gelegentlich mit dem Internet, um Firmware und Betriebssystem des Geräts aktuell zu halten.</translation>
    </message>
    <message id="25003">
        <source>Failed to connect to FTP server!</source>
        <translation>Verbindung zum FTP-Server fehlgeschlagen!</translation>
    </message>
    <message id="25004">
        <source>Directory (%s) not found on the FTP server!</source>
        <translation>Verzeichnis (%s) auf dem FTP-Server nicht gefunden!</translation>
    </message>
    <message id="25005">
        <source>Failed to create an internet session!</source>
        <translation>Internetsitzung konnte nicht erstellt werden!</translation>
    </message>
    <message id="25006">
        <source>(Error %d)</source>
        <translation>(Fehler %d)</translation>
    </message>
    <message id="28500">
        <source>Fatal Error</source>
        <translation>Schwerer Fehler</translation>
    </message>
    <message id="28501">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="28502">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="28503">
        <source>Information</source>
        <translation>Hinweis</translation>
    </message>
    <message id="28551">
        <source>&#xd;
&#xd;
Please send the log file to Zelvar SA and describe the error.&#xd;
Thank you for helping us improve our Software.</source>
        <translation>&#xd;
&#xd;
Bitte senden Sie die Protokolldatei an Zelvar SA und beschreiben Sie den Fehler.&#xd;
Vielen Dank, dass Sie uns helfen, unsere Software zu verbessern.</translation>
    </message>
    <message id="40100">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="40101">
        <source>Direct</source>
        <translation>Direkt</translation>
    </message>
    <message id="40102">
        <source>Surface</source>
        <translation>Oberfläche</translation>
    </message>
    <message id="40103">
        <source>Crack</source>
        <translation>Riss</translation>
    </message>
    <message id="40104">
        <source>m</source>
        <translation>m</translation>
    </message>
    <message id="40105">
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message id="40106">
        <source>Pulse length:</source>
        <translation>Impulslänge:</translation>
    </message>
    <message id="40107">
        <source>Probe frequency:</source>
        <translation>Prüfkopffrequenz:</translation>
    </message>
    <message id="40108">
        <source>Pulse amplitude:</source>
        <translation>Impulsamplitude:</translation>
    </message>
    <message id="40109">
        <source>Rx probe gain:</source>
        <translation>Empfängerverstärkung:</translation>
    </message>
    <message id="40110">
        <source>Direct (default)</source>
        <translation>Direkt (Standard)</translation>
    </message>
    <message id="40111">
        <source>Semi direct</source>
        <translation>Halbdirekt</translation>
    </message>
    <message id="40112">
        <source>Indirect</source>
        <translation>Indirekt</translation>
    </message>
    <message id="40113">
        <source>Signal curve</source>
        <translation>Signalverlauf</translation>
    </message>
    <message id="40115">
        <source>max</source>
        <translation>max</translation>
    </message>
    <message id="40117">
        <source>Speed correction factor</source>
        <translation>Korrekturfaktor Geschwindigkeit</translation>
    </message>
    <message id="40119">
        <source>Rebound Value</source>
        <translation>Rückprallwert</translation>
    </message>
    <message id="40124">
        <source>[Reset Time1]</source>
        <translation>[Laufzeit 1 zurücksetzen]</translation>
    </message>
    <message id="40126">
        <source>Calib. time offset:</source>
        <translation>Kalib. Zeitversatz:</translation>
    </message>
    <message id="40130">
        <source>Time/[µs]</source>
        <translation>Zeit/[µs]</translation>
    </message>
    <message id="40131">
        <source>Amplitude/[%]</source>
        <translation>Amplitude/[%]</translation>
    </message>
    <message id="40132">
        <source>[sorted by object ID]</source>
        <translation>[nach Objekt-ID sortiert]</translation>
    </message>
    <message id="40133">
        <source>[sorted by value]</source>
        <translation>[nach Wert sortiert]</translation>
    </message>
    <message id="40134">
        <source>[sorted by name]</source>
        <translation>[nach Name sortiert]</translation>
    </message>
    <message id="40135">
        <source>Measurements diagram</source>
        <translation>Messwertdiagramm</translation>
    </message>
    <message id="40136">
        <source>Summary of measurements</source>
        <translation>Übersicht der Messungen</translation>
    </message>
    <message id="40137">
        <source>[Time 1]</source>
        <translation>[Laufzeit 1]</translation>
    </message>
    <message id="40138">
        <source>[Time 2]</source>
        <translation>[Laufzeit 2]</translation>
    </message>
    <message id="40139">
        <source>[Velocity]</source>
        <translation>[Geschwindigkeit]</translation>
    </message>
    <message id="40140">
        <source>[Distance]</source>
        <translation>[Messstrecke]</translation>
    </message>
    <message id="40141">
        <source>[Crack Depth]</source>
        <translation>[Risstiefe]</translation>
    </message>
    <message id="40142">
        <source>[Compressive Strength]</source>
        <translation>[Druckfestigkeit]</translation>
    </message>
    <message id="40143">
        <source>Statistics of summary</source>
        <translation>Statistik der Übersicht</translation>
    </message>
    <message id="40144">
        <source>Measurement values</source>
        <translation>Messwerte</translation>
    </message>
    <message id="40152">
        <source>Only measurements of same type can be added to summary!</source>
        <translation>Nur Messungen derselben Art können zur Übersicht hinzugefügt werden!</translation>
    </message>
    <message id="40154">
        <source>Number of measurements</source>
        <translation>Anzahl der Messungen</translation>
    </message>
    <message id="40155">
        <source>Mean value</source>
        <translation>Mittelwert</translation>
    </message>
    <message id="40156">
        <source>Standard deviation</source>
        <translation>Standardabweichung</translation>
    </message>
    <message id="40157">
        <source>Range</source>
        <translation>Spannweite</translation>
    </message>
    <message id="40158">
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message id="40159">
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message id="40160">
        <source>N</source>
        <translation>N</translation>
    </message>
    <message id="40161">
        <source>f</source>
        <translation>f</translation>
    </message>
    <message id="40162">
        <source>s</source>
        <translation>s</translation>
    </message>
    <message id="40163">
        <source>Object %d</source>
        <translation>Objekt %d</translation>
    </message>
    <message id="57344">
        <source>Sonarklink</source>
        <translation>Sonarklink</translation>
    </message>
    <message id="60001">
        <source>The project could not be saved to %s.
The file on disk has not been changed.</source>
        <translation>Das Projekt konnte nicht in %s gespeichert werden.
Die Datei auf dem Datenträger ist unverändert.</translation>
    </message>
    <message id="60002">
        <source>The clipboard does not hold readable Sonarklink objects. Nothing was pasted.</source>
        <translation>Die Zwischenablage enthält keine lesbaren Sonarklink-Objekte. Es wurde nichts eingefügt.</translation>
    </message>
    <message id="60100">
        <source>Setting the clock on Sonark failed.</source>
        <translation>Das Stellen der Uhr auf dem Sonark ist fehlgeschlagen.</translation>
    </message>
    <message id="60101">
        <source>Taking a reading on Sonark failed.</source>
        <translation>Die Messung auf dem Sonark ist fehlgeschlagen.</translation>
    </message>
    <message id="60102">
        <source>There is no conversion curve named %s.</source>
        <translation>Es gibt keine Umrechnungskurve namens %s.</translation>
    </message>
    <message id="60103">
        <source>There is no object with ID %d in the project.</source>
        <translation>Im Projekt gibt es kein Objekt mit der ID %d.</translation>
    </message>
    <message id="60120">
        <source>Object %d could not be read: the instrument's data ends inside it.
The objects before it were downloaded; nothing was deleted on the instrument.</source>
        <translation>Objekt %d konnte nicht gelesen werden: Die Daten des Geräts enden darin.
Die Objekte davor wurden heruntergeladen; auf dem Gerät wurde nichts gelöscht.</translation>
    </message>
    <message id="60121">
        <source>The clock of the instrument could not be set.</source>
        <translation>Die Uhr des Geräts konnte nicht gestellt werden.</translation>
    </message>
    <message id="60122">
        <source>The instrument did not leave remote mode. If it does not answer its keys, switch it off and on again.</source>
        <translation>Das Gerät hat den Fernsteuermodus nicht verlassen. Wenn es nicht auf seine Tasten reagiert, schalten Sie es aus und wieder ein.</translation>
    </message>
    <message id="60123">
        <source>The transfer was stopped. Nothing was changed.</source>
        <translation>Die Übertragung wurde abgebrochen. Es wurde nichts geändert.</translation>
    </message>
    <message id="60200">
        <source>Application Settings</source>
        <translation>Anwendungseinstellungen</translation>
    </message>
    <message id="60201">
        <source>&amp;Select language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
    <message id="60202">
        <source>&amp;Date format:</source>
        <translation>&amp;Datumsformat:</translation>
    </message>
    <message id="60203">
        <source>&amp;Time format:</source>
        <translation>&amp;Uhrzeitformat:</translation>
    </message>
    <message id="60204">
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message id="60205">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="60206">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="60207">
        <source>English (built-in)</source>
        <translation>English (eingebaut)</translation>
    </message>
    <message id="60208">
        <source>About Sonarklink</source>
        <translation>Über Sonarklink</translation>
    </message>
    <message id="60209">
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message id="60210">
        <source>Release:</source>
        <translation>Release:</translation>
    </message>
    <message id="60211">
        <source>Build:</source>
        <translation>Build:</translation>
    </message>
    <message id="60212">
        <source>Language pack</source>
        <translation>Sprachpaket</translation>
    </message>
    <message id="60214">
        <source>Sonarklink could not start its search for instruments: the system refused a new thread.
Close some programs and start Sonarklink again.</source>
        <translation>Sonarklink konnte die Gerätesuche nicht starten: Das System hat einen neuen Thread verweigert.
Schließen Sie einige Programme und starten Sie Sonarklink erneut.</translation>
    </message>
    <message id="60215">
        <source>&amp;Working folder:</source>
        <translation>&amp;Arbeitsordner:</translation>
    </message>
    <message id="60216">
        <source>&amp;Browse...</source>
        <translation>Du&amp;rchsuchen...</translation>
    </message>
    <message id="60217">
        <source>Choose the working folder</source>
        <translation>Arbeitsordner wählen</translation>
    </message>
    <message id="60250">
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message id="60251">
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message id="60252">
        <source>&amp;Sonark</source>
        <translation>&amp;Sonark</translation>
    </message>
    <message id="60253">
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message id="60254">
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message id="60255">
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message id="60256">
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message id="60257">
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message id="60258">
        <source>Objects on Sonark</source>
        <translation>Objekte auf dem Sonark</translation>
    </message>
    <message id="60259">
        <source>&amp;Download all measurement objects on Sonark</source>
        <translation>Alle Messobjekte vom Sonark &amp;herunterladen</translation>
    </message>
    <message id="60260">
        <source>Close project</source>
        <translation>Projekt schließen</translation>
    </message>
    <message id="60261">
        <source>Save project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message id="60262">
        <source>Save project as...</source>
        <translation>Projekt speichern unter...</translation>
    </message>
    <message id="60263">
        <source>Restore all original data</source>
        <translation>Alle ursprünglichen Daten wiederherstellen</translation>
    </message>
    <message id="60264">
        <source>Export as CSV file(s)</source>
        <translation>Als CSV-Datei(en) exportieren</translation>
    </message>
    <message id="60265">
        <source>Export as graphic</source>
        <translation>Als Grafik exportieren</translation>
    </message>
    <message id="60266">
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message id="60267">
        <source>Application &amp;settings</source>
        <translation>Anwendungs&amp;einstellungen</translation>
    </message>
    <message id="60268">
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message id="60269">
        <source>Delete all measurement objects on Sonark</source>
        <translation>Alle Messobjekte auf dem Sonark löschen</translation>
    </message>
    <message id="60270">
        <source>Reset object ID counter on Sonark</source>
        <translation>Objekt-ID-Zähler auf dem Sonark zurücksetzen</translation>
    </message>
    <message id="60271">
        <source>Conversion Curves...</source>
        <translation>Umrechnungskurven...</translation>
    </message>
    <message id="60272">
        <source>&amp;Live View</source>
        <translation>&amp;Live-Ansicht</translation>
    </message>
    <message id="60273">
        <source>&amp;Upgrade Sonark</source>
        <translation>Sonark &amp;aktualisieren</translation>
    </message>
    <message id="60274">
        <source>Disconnect</source>
        <translation>Verbindung trennen</translation>
    </message>
    <message id="60275">
        <source>Select all	(Ctrl+A)</source>
        <translation>Alles auswählen	(Strg+A)</translation>
    </message>
    <message id="60276">
        <source>Copy	(Ctrl+C)</source>
        <translation>Kopieren	(Strg+C)</translation>
    </message>
    <message id="60277">
        <source>Paste	(Ctrl+V)</source>
        <translation>Einfügen	(Strg+V)</translation>
    </message>
    <message id="60278">
        <source>Delete	(Delete)</source>
        <translation>Löschen	(Entf)</translation>
    </message>
    <message id="60279">
        <source>Check for updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message id="60280">
        <source>&amp;Help Sonarklink</source>
        <translation>&amp;Hilfe zu Sonarklink</translation>
    </message>
    <message id="60281">
        <source>Help &amp;upgrade Sonark</source>
        <translation>Hilfe zum Sonark-&amp;Upgrade</translation>
    </message>
    <message id="60282">
        <source>Customer Feedback</source>
        <translation>Kundenfeedback</translation>
    </message>
    <message id="60283">
        <source>&amp;About Sonarklink...</source>
        <translation>Ü&amp;ber Sonarklink...</translation>
    </message>
    <message id="60284">
        <source>Synchronize objects</source>
        <translation>Objekte abgleichen</translation>
    </message>
    <message id="60285">
        <source>%d objects of %d are already downloaded.</source>
        <translation>%d von %d Objekten sind bereits heruntergeladen.</translation>
    </message>
    <message id="60286">
        <source>Add all objects (%d)</source>
        <translation>Alle Objekte hinzufügen (%d)</translation>
    </message>
    <message id="60287">
        <source>Add new objects only (%d)</source>
        <translation>Nur neue Objekte hinzufügen (%d)</translation>
    </message>
    <message id="60288">
        <source>What would you like to do?</source>
        <translation>Was möchten Sie tun?</translation>
    </message>
    <message id="60289">
        <source>Visit the Zelvar home page
Zelvar on the web</source>
        <translation>Zelvar-Homepage besuchen
Zelvar im Internet</translation>
    </message>
    <message id="60290">
        <source>https://www.zelvar.example/</source>
        <translation>https://www.zelvar.example/</translation>
    </message>
    <message id="60292">
        <source>%s was not found or could not be opened.</source>
        <translation>%s wurde nicht gefunden oder konnte nicht geöffnet werden.</translation>
    </message>
    <message id="60293">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="60294">
        <source>Sonarklink Project (*.zvl);;All Files (*)</source>
        <translation>Sonarklink-Projekt (*.zvl);;Alle Dateien (*)</translation>
    </message>
    <message id="60295">
        <source>Please wait while downloading...</source>
        <translation>Bitte warten, Daten werden heruntergeladen...</translation>
    </message>
    <message id="60296">
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message id="60297">
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message id="60298">
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="60299">
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message id="60300">
        <source>Choose communication type</source>
        <translation>Verbindungsart wählen</translation>
    </message>
    <message id="60301">
        <source>Find device automatically (&amp;Scan ports)</source>
        <translation>Gerät automatisch suchen (&amp;Ports durchsuchen)</translation>
    </message>
    <message id="60302">
        <source>or enter COM &amp;port number:</source>
        <translation>oder &amp;COM-Port-Nummer eingeben:</translation>
    </message>
    <message id="60303">
        <source>&amp;IP address:</source>
        <translation>&amp;IP-Adresse:</translation>
    </message>
    <message id="60304">
        <source>S&amp;top search after first device has been found.</source>
        <translation>Suche nach dem ersten gefundenen Gerät &amp;beenden.</translation>
    </message>
    <message id="60305">
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message id="60306">
        <source>Device search result and selection</source>
        <translation>Ergebnis der Gerätesuche und Auswahl</translation>
    </message>
    <message id="60307">
        <source>&amp;Select the device:</source>
        <translation>Gerät &amp;wählen:</translation>
    </message>
    <message id="60308">
        <source>&amp;Info about the selected device:</source>
        <translation>&amp;Informationen zum gewählten Gerät:</translation>
    </message>
    <message id="60309">
        <source>%s (%s)</source>
        <translation>%s (%s)</translation>
    </message>
    <message id="60310">
        <source>&amp;Retry</source>
        <translation>&amp;Erneut suchen</translation>
    </message>
    <message id="60311">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="60312">
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message id="60313">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="60314">
        <source>Change Name</source>
        <translation>Name ändern</translation>
    </message>
    <message id="60315">
        <source>&amp;Auto Increment</source>
        <translation>&amp;Automatisch hochzählen</translation>
    </message>
    <message id="60316">
        <source>S&amp;tart at:</source>
        <translation>Begi&amp;nnen bei:</translation>
    </message>
    <message id="60317">
        <source>Change Value</source>
        <translation>Wert ändern</translation>
    </message>
    <message id="60318">
        <source>Please enter a comment</source>
        <translation>Bitte geben Sie einen Kommentar ein</translation>
    </message>
    <message id="60319">
        <source>Adjust time</source>
        <translation>Zeit anpassen</translation>
    </message>
    <message id="60320">
        <source>Current time stamp of objects</source>
        <translation>Aktueller Zeitstempel der Objekte</translation>
    </message>
    <message id="60321">
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message id="60322">
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message id="60323">
        <source>&amp;Date</source>
        <translation>&amp;Datum</translation>
    </message>
    <message id="60324">
        <source>T&amp;ime</source>
        <translation>&amp;Zeit</translation>
    </message>
    <message id="60325">
        <source>--&gt;</source>
        <translation>--&gt;</translation>
    </message>
    <message id="60326">
        <source>Time stamp after adjustment</source>
        <translation>Zeitstempel nach der Anpassung</translation>
    </message>
    <message id="60327">
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message id="60328">
        <source>Every selected measurement will be adjusted by the same amount of time</source>
        <translation>Jede ausgewählte Messung wird um dieselbe Zeitspanne verschoben</translation>
    </message>
    <message id="60350">
        <source>UpdatePassword in %s is not used: other users can read or change the file or its folder. Make them yours alone (chmod 600 %s; chmod go-w on the folder) and change the password.</source>
        <translation>UpdatePassword in %s wird nicht verwendet: Andere Benutzer können die Datei oder ihren Ordner lesen oder ändern. Machen Sie beide allein zu Ihren (chmod 600 %s; chmod go-w für den Ordner) und ändern Sie das Passwort.</translation>
    </message>
    <message id="60351">
        <source>The update server %s does not offer a secure connection (TLS), so the password was not sent.
To allow plain FTP with this server, set UpdateTls=try in the [Settings] group of %s.</source>
        <translation>Der Update-Server %s bietet keine sichere Verbindung (TLS), daher wurde das Passwort nicht gesendet.
Um unverschlüsseltes FTP mit diesem Server zu erlauben, setzen Sie UpdateTls=try in der Gruppe [Settings] von %s.</translation>
    </message>
    <message id="60352">
        <source>Searching for updates...</source>
        <translation>Suche nach Updates...</translation>
    </message>
    <message id="60353">
        <source>Downloading...</source>
        <translation>Herunterladen...</translation>
    </message>
    <message id="60354">
        <source>Save the installer as</source>
        <translation>Installationsprogramm speichern unter</translation>
    </message>
    <message id="60355">
        <source>Installers (*.exe)</source>
        <translation>Installationsprogramme (*.exe)</translation>
    </message>
    <message id="60356">
        <source>The installer was saved to %s, but it could not be verified: the server publishes no checksum for it.
It was not started. Do not run it.</source>
        <translation>Das Installationsprogramm wurde in %s gespeichert, konnte aber nicht geprüft werden: Der Server veröffentlicht keine Prüfsumme dafür.
Es wurde nicht gestartet. Führen Sie es nicht aus.</translation>
    </message>
    <message id="60357">
        <source>The installer was saved to %s, but it could not be verified: its checksum does not match the one published on the server.
It was not started. Do not run it.</source>
        <translation>Das Installationsprogramm wurde in %s gespeichert, konnte aber nicht geprüft werden: Seine Prüfsumme stimmt nicht mit der auf dem Server veröffentlichten überein.
Es wurde nicht gestartet. Führen Sie es nicht aus.</translation>
    </message>
    <message id="60358">
        <source>The installer is verified: its checksum matches the one published on the server. Starting it...</source>
        <translation>Das Installationsprogramm ist geprüft: Seine Prüfsumme stimmt mit der auf dem Server veröffentlichten überein. Es wird gestartet...</translation>
    </message>
    <message id="60359">
        <source>The installer %s is verified, but it could not be started: %s</source>
        <translation>Das Installationsprogramm %s ist geprüft, konnte aber nicht gestartet werden: %s</translation>
    </message>
    <message id="60360">
        <source>The installer could not be saved: %s cannot be written.</source>
        <translation>Das Installationsprogramm konnte nicht gespeichert werden: %s ist nicht beschreibbar.</translation>
    </message>
    <message id="60361">
        <source>No place was chosen for the installer. Nothing was downloaded.</source>
        <translation>Es wurde kein Speicherort für das Installationsprogramm gewählt. Es wurde nichts heruntergeladen.</translation>
    </message>
    <message id="60362">
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message id="60363">
        <source>No update server is set. Set UpdateServer (and UpdateUser and UpdatePassword when the server needs an account) in the [Settings] group of %s.</source>
        <translation>Es ist kein Update-Server eingestellt. Setzen Sie UpdateServer (und UpdateUser und UpdatePassword, wenn der Server ein Konto verlangt) in der Gruppe [Settings] von %s.</translation>
    </message>
    <message id="60400">
        <source>Expand all</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message id="60401">
        <source>Collapse all</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message id="60402">
        <source>Add all measurements to summary</source>
        <translation>Alle Messungen zur Übersicht hinzufügen</translation>
    </message>
    <message id="60403">
        <source>Remove all measurements from summary</source>
        <translation>Alle Messungen aus der Übersicht entfernen</translation>
    </message>
    <message id="60404">
        <source>Add selected measurements to summary</source>
        <translation>Ausgewählte Messungen zur Übersicht hinzufügen</translation>
    </message>
    <message id="60405">
        <source>Remove selected measurements from summary</source>
        <translation>Ausgewählte Messungen aus der Übersicht entfernen</translation>
    </message>
    <message id="60500">
        <source>Reading the settings of Sonark failed.</source>
        <translation>Das Lesen der Einstellungen des Sonark ist fehlgeschlagen.</translation>
    </message>
    <message id="60501">
        <source>Writing the settings to Sonark failed. The instrument keeps its settings.</source>
        <translation>Das Schreiben der Einstellungen zum Sonark ist fehlgeschlagen. Das Gerät behält seine Einstellungen.</translation>
    </message>
    <message id="60503">
        <source>it does not begin as a Sonarklink project file does</source>
        <translation>sie beginnt nicht wie eine Sonarklink-Projektdatei</translation>
    </message>
    <message id="60504">
        <source>it ends before the project does</source>
        <translation>sie endet vor dem Ende des Projekts</translation>
    </message>
    <message id="60505">
        <source>There is no object with an ID from %d to %d in the project.</source>
        <translation>Im Projekt gibt es kein Objekt mit einer ID von %d bis %d.</translation>
    </message>
    <message id="60506">
        <source>No object of the project was chosen; nothing was written.</source>
        <translation>Es wurde kein Objekt des Projekts gewählt; nichts wurde geschrieben.</translation>
    </message>
    <message id="60507">
        <source>%s is not a value of %s; it takes %s.</source>
        <translation>%s ist kein Wert von %s; erlaubt ist %s.</translation>
    </message>
    <message id="60510">
        <source>Length unit</source>
        <translation>Längeneinheit</translation>
    </message>
    <message id="60511">
        <source>Compressive strength unit</source>
        <translation>Einheit der Druckfestigkeit</translation>
    </message>
    <message id="60512">
        <source>Curve slot in use</source>
        <translation>Kurvenspeicherplatz belegt</translation>
    </message>
    <message id="60515">
        <source>%s cannot be written: %s</source>
        <translation>%s kann nicht geschrieben werden: %s</translation>
    </message>
    <message id="60516">
        <source>No serial port is known: plug the instrument in, or name its device with --device PATH.</source>
        <translation>Kein serieller Port bekannt: Schließen Sie das Gerät an oder geben Sie seine Gerätedatei mit --device PFAD an.</translation>
    </message>
    <message id="60517">
        <source>In summary</source>
        <translation>In der Übersicht</translation>
    </message>
    <message id="60518">
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message id="60519">
        <source>reading stopped with error %d</source>
        <translation>Messung mit Fehler %d abgebrochen</translation>
    </message>
    <message id="60520">
        <source>%s (%d of them in the summary) and %s written to %s</source>
        <translation>%s (%d davon in der Übersicht) und %s in %s geschrieben</translation>
    </message>
    <message id="60521">
        <source>The clock of %s was set to %s.</source>
        <translation>Die Uhr von %s wurde auf %s gestellt.</translation>
    </message>
    <message id="60522">
        <source>A Sonark Lab has no clock; nothing was set.</source>
        <translation>Ein Sonark Lab hat keine Uhr; nichts wurde gestellt.</translation>
    </message>
    <message id="60523">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="60524">
        <source>Device</source>
        <translation>Gerätedatei</translation>
    </message>
    <message id="60525">
        <source>Instrument</source>
        <translation>Gerät</translation>
    </message>
    <message id="60526">
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message id="60527">
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message id="60528">
        <source>Object %d with %d samples updated; %s saved to %s</source>
        <translation>Objekt %d mit %d Abtastwerten aktualisiert; %s in %s gespeichert</translation>
    </message>
    <message id="60529">
        <source>Object %d with %d samples added; %s saved to %s</source>
        <translation>Objekt %d mit %d Abtastwerten hinzugefügt; %s in %s gespeichert</translation>
    </message>
    <message id="60530">
        <source>Stopped after %d of %d readings; they are saved in %s.</source>
        <translation>Nach %d von %d Messungen angehalten; sie sind in %s gespeichert.</translation>
    </message>
    <message id="60531">
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message id="60650">
        <source>Export repor&amp;t (PDF)...</source>
        <translation>Be&amp;richt exportieren (PDF)...</translation>
    </message>
    <message id="60651">
        <source>Project report</source>
        <translation>Projektbericht</translation>
    </message>
    <message id="60652">
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message id="60653">
        <source>Report date</source>
        <translation>Berichtsdatum</translation>
    </message>
    <message id="60654">
        <source>Measured</source>
        <translation>Gemessen</translation>
    </message>
    <message id="60655">
        <source>%s to %s</source>
        <translation>%s bis %s</translation>
    </message>
    <message id="60656">
        <source>Instrument</source>
        <translation>Gerät</translation>
    </message>
    <message id="60657">
        <source>%s (serial number %s, firmware %s)</source>
        <translation>%s (Seriennummer %s, Firmware %s)</translation>
    </message>
    <message id="60658">
        <source>Objects</source>
        <translation>Objekte</translation>
    </message>
    <message id="60659">
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message id="60660">
        <source>Grading</source>
        <translation>Bewertung</translation>
    </message>
    <message id="60661">
        <source>Grade</source>
        <translation>Güteklasse</translation>
    </message>
    <message id="60662">
        <source>Waveforms</source>
        <translation>Signalverläufe</translation>
    </message>
    <message id="60663">
        <source>Object %d  %s</source>
        <translation>Objekt %d  %s</translation>
    </message>
    <message id="60664">
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message id="60665">
        <source>%s report</source>
        <translation>%s Bericht</translation>
    </message>
    <message id="60666">
        <source>Sonarklink report</source>
        <translation>Sonarklink-Bericht</translation>
    </message>
    <message id="60667">
        <source>Writing the report...</source>
        <translation>Der Bericht wird geschrieben...</translation>
    </message>
    <message id="60668">
        <source>The report could not be written to %s: %s</source>
        <translation>Der Bericht konnte nicht nach %s geschrieben werden: %s</translation>
    </message>
    <message id="60669">
        <source>Export report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message id="60670">
        <source>the pages could not be drawn</source>
        <translation>die Seiten konnten nicht gezeichnet werden</translation>
    </message>
    <message id="60671">
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message id="60672">
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message id="60673">
        <source>%.0f m/s and above</source>
        <translation>ab %.0f m/s</translation>
    </message>
    <message id="60674">
        <source>%.0f to %.0f m/s</source>
        <translation>%.0f bis %.0f m/s</translation>
    </message>
    <message id="60675">
        <source>below %.0f m/s, or no velocity</source>
        <translation>unter %.0f m/s oder ohne Geschwindigkeit</translation>
    </message>
    <message id="60676">
        <source>No grade</source>
        <translation>Keine Güteklasse</translation>
    </message>
    <message id="60677">
        <source>no velocity</source>
        <translation>keine Geschwindigkeit</translation>
    </message>
    <message id="60678">
        <source>below %.0f m/s</source>
        <translation>unter %.0f m/s</translation>
    </message>
    <message id="60700">
        <source>t%d = %0.1fµs</source>
        <translation>t%d = %0.1fµs</translation>
    </message>
    <message id="60701">
        <source>(%s: %d)</source>
        <translation>(%s: %d)</translation>
    </message>
    <message id="60702">
        <source>Remove measurement %s</source>
        <translation>Messung %s entfernen</translation>
    </message>
    <message id="60703">
        <source>Remove all measurements</source>
        <translation>Alle Messungen entfernen</translation>
    </message>
    <message id="60704">
        <source>Add all measurements</source>
        <translation>Alle Messungen hinzufügen</translation>
    </message>
    <message id="60705">
        <source>%d (%s)</source>
        <translation>%d (%s)</translation>
    </message>
    <message id="60706">
        <source>SonarkLink</source>
        <translation>SonarkLink</translation>
    </message>
    <message id="60750">
        <source>Export to Microsoft Excel CSV (Comma separated values) file</source>
        <translation>Export in eine CSV-Datei für Microsoft Excel (kommagetrennte Werte)</translation>
    </message>
    <message id="60751">
        <source>Write header information for each measurement</source>
        <translation>Kopfdaten für jede Messung schreiben</translation>
    </message>
    <message id="60752">
        <source>Export waveform data (if available)</source>
        <translation>Signaldaten exportieren (falls vorhanden)</translation>
    </message>
    <message id="60753">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="60754">
        <source>Export as graphic</source>
        <translation>Als Grafik exportieren</translation>
    </message>
    <message id="60755">
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message id="60800">
        <source>Conversion Curves</source>
        <translation>Umrechnungskurven</translation>
    </message>
    <message id="60801">
        <source>Upload...</source>
        <translation>Übertragen...</translation>
    </message>
    <message id="60802">
        <source>View...</source>
        <translation>Anzeigen...</translation>
    </message>
    <message id="60803">
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message id="60804">
        <source>Create Curve...</source>
        <translation>Kurve erstellen...</translation>
    </message>
    <message id="60805">
        <source>Create Copy...</source>
        <translation>Kopie erstellen...</translation>
    </message>
    <message id="60806">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="60807">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="60808">
        <source>Edit/View Conversion Curves</source>
        <translation>Umrechnungskurven bearbeiten/anzeigen</translation>
    </message>
    <message id="60809">
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message id="60810">
        <source>Polynomial</source>
        <translation>Polynom</translation>
    </message>
    <message id="60811">
        <source>Exponential</source>
        <translation>Exponentiell</translation>
    </message>
    <message id="60812">
        <source>SonReb</source>
        <translation>SonReb</translation>
    </message>
    <message id="60813">
        <source>a =</source>
        <translation>a =</translation>
    </message>
    <message id="60814">
        <source>b =</source>
        <translation>b =</translation>
    </message>
    <message id="60815">
        <source>c =</source>
        <translation>c =</translation>
    </message>
    <message id="60816">
        <source>d =</source>
        <translation>d =</translation>
    </message>
    <message id="60817">
        <source>v min [m/s]:</source>
        <translation>v min [m/s]:</translation>
    </message>
    <message id="60818">
        <source>v max [m/s]:</source>
        <translation>v max [m/s]:</translation>
    </message>
    <message id="60819">
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message id="60820">
        <source>v [m/s]</source>
        <translation>v [m/s]</translation>
    </message>
    <message id="60821">
        <source>R = %d</source>
        <translation>R = %d</translation>
    </message>
    <message id="60822">
        <source>Upload Conversion Curves</source>
        <translation>Umrechnungskurven übertragen</translation>
    </message>
    <message id="60823">
        <source>Slot %d:</source>
        <translation>Platz %d:</translation>
    </message>
    <message id="60824">
        <source>Upload</source>
        <translation>Übertragen</translation>
    </message>
    <message id="60825">
        <source>Upload All</source>
        <translation>Alle übertragen</translation>
    </message>
    <message id="60826">
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message id="60827">
        <source>Change Conversion Curve</source>
        <translation>Umrechnungskurve ändern</translation>
    </message>
    <message id="60828">
        <source>Curve:</source>
        <translation>Kurve:</translation>
    </message>
    <message id="60829">
        <source>Reading the curve slots of the instrument...</source>
        <translation>Kurvenspeicherplätze des Geräts werden gelesen...</translation>
    </message>
    <message id="60830">
        <source>Writing the curve slots of the instrument...</source>
        <translation>Kurvenspeicherplätze des Geräts werden geschrieben...</translation>
    </message>
    <message id="60831">
        <source>Calculate Poisson's Ratio + E-Modulus</source>
        <translation>Querdehnzahl + E-Modul berechnen</translation>
    </message>
    <message id="60832">
        <source>P-Wave Velocity (Vp):</source>
        <translation>P-Wellen-Geschw. (Vp):</translation>
    </message>
    <message id="60833">
        <source>S-Wave Velocity (Vs):</source>
        <translation>S-Wellen-Geschw. (Vs):</translation>
    </message>
    <message id="60834">
        <source>Poisson's ratio (ν):</source>
        <translation>Querdehnzahl (ν):</translation>
    </message>
    <message id="60835">
        <source>Density of material (ϱ)</source>
        <translation>Rohdichte des Materials (ϱ)</translation>
    </message>
    <message id="60836">
        <source>E-Modulus (E):</source>
        <translation>E-Modul (E):</translation>
    </message>
    <message id="60837">
        <source>kg/m3</source>
        <translation>kg/m³</translation>
    </message>
    <message id="60838">
        <source>?</source>
        <translation>?</translation>
    </message>
    <message id="60839">
        <source>Density of Material</source>
        <translation>Rohdichte des Materials</translation>
    </message>
    <message id="60840">
        <source>Density [kg/m3]:</source>
        <translation>Rohdichte [kg/m³]:</translation>
    </message>
    <message id="60841">
        <source>%s/s</source>
        <translation>%s/s</translation>
    </message>
    <message id="60842">
        <source>Curve type</source>
        <translation>Kurventyp</translation>
    </message>
    <message id="60843">
        <source>Valid range</source>
        <translation>Gültiger Bereich</translation>
    </message>
    <message id="60850">
        <source>Distance:</source>
        <translation>Messstrecke:</translation>
    </message>
    <message id="60851">
        <source>Velocity:</source>
        <translation>Geschwindigkeit:</translation>
    </message>
    <message id="60852">
        <source>Amplitude:</source>
        <translation>Amplitude:</translation>
    </message>
    <message id="60853">
        <source>Rx probe gain:</source>
        <translation>Rx-Verstärkung:</translation>
    </message>
    <message id="60854">
        <source>Time frame:</source>
        <translation>Zeitfenster:</translation>
    </message>
    <message id="60855">
        <source>Advanced settings ...</source>
        <translation>Erweiterte Einstellungen ...</translation>
    </message>
    <message id="60856">
        <source>Interval (hh::mm:ss):</source>
        <translation>Intervall (hh:mm:ss):</translation>
    </message>
    <message id="60857">
        <source>Number of events:</source>
        <translation>Anzahl Ereignisse:</translation>
    </message>
    <message id="60858">
        <source>Readings per event:</source>
        <translation>Messungen je Ereignis:</translation>
    </message>
    <message id="60859">
        <source>Beep when measurement has been captured (for intervals &gt; 4s)</source>
        <translation>Signalton bei erfasster Messung (bei Intervallen &gt; 4 s)</translation>
    </message>
    <message id="60860">
        <source>Continuous</source>
        <translation>Fortlaufend</translation>
    </message>
    <message id="60861">
        <source>Limited number of readings:</source>
        <translation>Begrenzte Anzahl Messungen:</translation>
    </message>
    <message id="60862">
        <source>Start (F5)</source>
        <translation>Start (F5)</translation>
    </message>
    <message id="60863">
        <source>Stop (F6)</source>
        <translation>Stopp (F6)</translation>
    </message>
    <message id="60864">
        <source>Start (F7)</source>
        <translation>Start (F7)</translation>
    </message>
    <message id="60865">
        <source>Stop (F8)</source>
        <translation>Stopp (F8)</translation>
    </message>
    <message id="60866">
        <source>Next (F9)</source>
        <translation>Weiter (F9)</translation>
    </message>
    <message id="60867">
        <source>Auto scale</source>
        <translation>Autom. Skalierung</translation>
    </message>
    <message id="60868">
        <source>Do signal averaging</source>
        <translation>Signalmittelung</translation>
    </message>
    <message id="60869">
        <source>m/s</source>
        <translation>m/s</translation>
    </message>
    <message id="60870">
        <source>ft/s</source>
        <translation>ft/s</translation>
    </message>
    <message id="60871">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="60872">
        <source>Data logging</source>
        <translation>Datenaufzeichnung</translation>
    </message>
    <message id="60873">
        <source>Live mode</source>
        <translation>Live-Modus</translation>
    </message>
    <message id="60874">
        <source>Advanced settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message id="60875">
        <source>Probe </source>
        <translation>Prüfkopf </translation>
    </message>
    <message id="60876">
        <source>Pulse width</source>
        <translation>Impulsbreite</translation>
    </message>
    <message id="60877">
        <source>µs</source>
        <translation>µs</translation>
    </message>
    <message id="60878">
        <source>Correction factor</source>
        <translation>Korrekturfaktor</translation>
    </message>
    <message id="60879">
        <source>Length Unit</source>
        <translation>Längeneinheit</translation>
    </message>
    <message id="60880">
        <source>Compressive Strength Unit</source>
        <translation>Einheit Druckfestigkeit</translation>
    </message>
    <message id="60881">
        <source>Conversion Curve</source>
        <translation>Umrechnungskurve</translation>
    </message>
    <message id="60882">
        <source>Rebound Value (SONREB)</source>
        <translation>Rückprallwert (SONREB)</translation>
    </message>
    <message id="60883">
        <source>%07ld,  Speed: %.1fkbps, %dbit&#xd;
	    Cycle: %.3fs&#xd;
	    Rate: %.2f/s, %.2f/s</source>
        <translation>%07ld,  Geschw.: %.1fkbps, %dbit&#xd;
	    Zyklus: %.3fs&#xd;
	    Rate: %.2f/s, %.2f/s</translation>
    </message>
    <message id="60884">
        <source>&#xd;
	    Trig.: %.3fs</source>
        <translation>&#xd;
	    Trig.: %.3fs</translation>
    </message>
    <message id="60885">
        <source>Time since Start</source>
        <translation>Zeit seit Start</translation>
    </message>
    <message id="60886">
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message id="60887">
        <source>Time 1</source>
        <translation>Laufzeit 1</translation>
    </message>
    <message id="60888">
        <source>s</source>
        <translation>s</translation>
    </message>
    <message id="60889">
        <source>Live View</source>
        <translation>Live-Ansicht</translation>
    </message>
    <message id="60890">
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message id="60900">
        <source>Permission denied opening %s. Serial ports need the user in the dialout group: sudo usermod -aG dialout $USER, then log in again.</source>
        <translation>Zugriff verweigert beim Öffnen von %s. Serielle Schnittstellen erfordern, dass der Benutzer Mitglied der Gruppe dialout ist: sudo usermod -aG dialout $USER, danach neu anmelden.</translation>
    </message>
    <message id="60901">
        <source>The curve %s from %s is in the curve library.</source>
        <translation>Die Kurve %s aus %s ist in der Kurvenbibliothek.</translation>
    </message>
    <message id="60920">
        <source>Excellent</source>
        <translation>Ausgezeichnet</translation>
    </message>
    <message id="60921">
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message id="60922">
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message id="60923">
        <source>Doubtful</source>
        <translation>Zweifelhaft</translation>
    </message>
    <message id="60924">
        <source>P- and S-wave</source>
        <translation>P- und S-Welle</translation>
    </message>
    <message id="60925">
        <source>P-wave only</source>
        <translation>Nur P-Welle</translation>
    </message>
    <message id="60926">
        <source>Shear modulus (G):</source>
        <translation>Schubmodul (G):</translation>
    </message>
    <message id="60927">
        <source>Bulk modulus (K):</source>
        <translation>Kompressionsmodul (K):</translation>
    </message>
    <message id="60928">
        <source>ν assumed: 0 to 0.49</source>
        <translation>ν angenommen: 0 bis 0.49</translation>
    </message>
    <message id="60929">
        <source>ν must be 0 to 0.49</source>
        <translation>ν muss zwischen 0 und 0.49 liegen</translation>
    </message>
    <message id="60930">
        <source>Quality grading</source>
        <translation>Güteklassen</translation>
    </message>
    <message id="60931">
        <source>&amp;Grade objects by pulse velocity</source>
        <translation>Objekte nach Schallgeschwindigkeit &amp;bewerten</translation>
    </message>
    <message id="60932">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="60933">
        <source>Lower bound [km/s]</source>
        <translation>Untergrenze [km/s]</translation>
    </message>
    <message id="60934">
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message id="60935">
        <source>&amp;Add band</source>
        <translation>Klasse &amp;hinzufügen</translation>
    </message>
    <message id="60936">
        <source>Re&amp;move band</source>
        <translation>Klasse ent&amp;fernen</translation>
    </message>
    <message id="60937">
        <source>De&amp;fault</source>
        <translation>S&amp;tandard</translation>
    </message>
    <message id="60938">
        <source>Every band needs a name.</source>
        <translation>Jede Klasse braucht einen Namen.</translation>
    </message>
    <message id="60939">
        <source>Each band's lower bound must be below the bound of the band above it.</source>
        <translation>Die Untergrenze jeder Klasse muss unter der Grenze der Klasse darüber liegen.</translation>
    </message>
    <message id="60940">
        <source>A lower bound must be a number of 0 or more, in km/s (for example 3.5).</source>
        <translation>Eine Untergrenze muss eine Zahl ab 0 in km/s sein (zum Beispiel 3.5).</translation>
    </message>
    <message id="60941">
        <source>Colour of the Band</source>
        <translation>Farbe der Klasse</translation>
    </message>
    <message id="60942">
        <source>Grade: %s</source>
        <translation>Güteklasse: %s</translation>
    </message>
    <message id="60943">
        <source>Grades by velocity</source>
        <translation>Güteklassen nach Geschwindigkeit</translation>
    </message>
    <message id="60944">
        <source>No grade</source>
        <translation>Keine Güteklasse</translation>
    </message>
    <message id="60945">
        <source>Add a grade column (quality by velocity)</source>
        <translation>Spalte mit der Güteklasse (nach Geschwindigkeit) hinzufügen</translation>
    </message>
    <message id="60946">
        <source>Waiting for the instrument to finish sending before the next command...</source>
        <translation>Warten, bis das Gerät seine Übertragung beendet hat, dann folgt der nächste Befehl ...</translation>
    </message>
    <message id="60947">
        <source>Instrument connection</source>
        <translation>Verbindung zum Gerät</translation>
    </message>
    <message id="60948">
        <source>Fast &amp;link for transfers (up to 200000 baud)</source>
        <translation>Schnelle &amp;Verbindung bei Übertragungen (bis 200000 Baud)</translation>
    </message>
    <message id="60949">
        <source>Downloads, deletes and curve transfers switch the link to the fastest rate the instrument takes and back to 115200 baud afterwards. Turn this off when transfers fail, for example on a poor or long cable: they then stay at 115200 baud.</source>
        <translation>Herunterladen, Löschen und Kurvenübertragungen schalten die Verbindung auf die schnellste Baudrate, die das Gerät annimmt, und danach zurück auf 115200 Baud. Schalten Sie dies aus, wenn Übertragungen scheitern, etwa bei einem schlechten oder langen Kabel: Sie bleiben dann bei 115200 Baud.</translation>
    </message>
    <message id="60950">
        <source>The live view is measuring. Stop its run first, then try again.</source>
        <translation>Die Live-Ansicht misst gerade. Beenden Sie zuerst ihre Messung und versuchen Sie es dann erneut.</translation>
    </message>
    <message id="60951">
        <source>An instrument command is running. Start the live view's run when it has ended.</source>
        <translation>Ein Gerätebefehl läuft gerade. Starten Sie die Messung der Live-Ansicht, wenn er beendet ist.</translation>
    </message>
    <message id="60970">
        <source>AIC</source>
        <translation>AIC</translation>
    </message>
    <message id="60971">
        <source>Suggested Time 1:</source>
        <translation>Vorgeschlagene Laufzeit 1:</translation>
    </message>
    <message id="60972">
        <source>Use suggested Time 1</source>
        <translation>Vorgeschlagene Laufzeit 1 übernehmen</translation>
    </message>
    <message id="60973">
        <source>Suggest a first arrival (AIC) in the waveform</source>
        <translation>Ersteinsatz (AIC) im Signalverlauf vorschlagen</translation>
    </message>
    <message id="60974">
        <source>Interval hours</source>
        <translation>Intervall Stunden</translation>
    </message>
    <message id="60975">
        <source>Interval minutes</source>
        <translation>Intervall Minuten</translation>
    </message>
    <message id="60976">
        <source>Interval seconds</source>
        <translation>Intervall Sekunden</translation>
    </message>
    <message id="60977">
        <source>The instrument stopped answering during the download. The data on the instrument and the open project are unchanged. Check the cable and the instrument, then try again.</source>
        <translation>Das Gerät hat während des Herunterladens nicht mehr geantwortet. Die Daten auf dem Gerät und das offene Projekt sind unverändert. Prüfen Sie Kabel und Gerät und versuchen Sie es dann erneut.</translation>
    </message>
    <message id="60978">
        <source>Serial ports fo&amp;und:</source>
        <translation>Gef&amp;undene serielle Ports:</translation>
    </message>
    <message id="60979">
        <source>The serial ports of this computer with the COM numbers the program gives them. Click one to search only that port.</source>
        <translation>Die seriellen Ports dieses Computers mit den COM-Nummern, die das Programm ihnen gibt. Klicken Sie einen an, um nur diesen Port zu durchsuchen.</translation>
    </message>
    <message id="60980">
        <source>No serial port found. Connect the instrument's cable or adapter.</source>
        <translation>Kein serieller Port gefunden. Schließen Sie das Kabel oder den Adapter des Geräts an.</translation>
    </message>
    <message id="60981">
        <source>The instrument sent more than the %d bytes one download can take, so nothing was downloaded. The data on the instrument and the open project are unchanged.</source>
        <translation>Das Gerät hat mehr als die %d Bytes gesendet, die ein Herunterladen aufnehmen kann; es wurde nichts heruntergeladen. Die Daten auf dem Gerät und das offene Projekt sind unverändert.</translation>
    </message>
    <message id="60982">
        <source>%d object</source>
        <translation>%d Objekt</translation>
    </message>
    <message id="60983">
        <source>%d objects</source>
        <translation>%d Objekte</translation>
    </message>
    <message id="60984">
        <source>%d curve</source>
        <translation>%d Kurve</translation>
    </message>
    <message id="60985">
        <source>%d curves</source>
        <translation>%d Kurven</translation>
    </message>
    <message id="60986">
        <source>%d object of %d is already downloaded.</source>
        <translation>%d von %d Objekten ist bereits heruntergeladen.</translation>
    </message>
    <message id="60987">
        <source>The instrument is still sending. Its link is set back to 115200 baud in the background (process %d); the port is free again when that is done.</source>
        <translation>Das Gerät sendet noch. Seine Verbindung wird im Hintergrund auf 115200 Baud zurückgesetzt (Prozess %d); danach ist der Anschluss wieder frei.</translation>
    </message>
    <message id="60988">
        <source>The instrument stays at the fast link until it has finished sending; the next connection finds it there.</source>
        <translation>Das Gerät bleibt bei der schnellen Verbindung, bis es seine Übertragung beendet hat; die nächste Verbindung findet es dort.</translation>
    </message>
    <message id="60989">
        <source>Object %d of %d</source>
        <translation>Objekt %d von %d</translation>
    </message>
    <message id="60990">
        <source>%s is being changed by another program. Try again when it is done.</source>
        <translation>%s wird gerade von einem anderen Programm geändert. Versuchen Sie es erneut, wenn es fertig ist.</translation>
    </message>
    <message id="60991">
        <source>%s was changed by another program since it was opened or saved here. Replace it with this project?</source>
        <translation>%s wurde seit dem Öffnen oder Speichern hier von einem anderen Programm geändert. Durch dieses Projekt ersetzen?</translation>
    </message>
    <message id="60992">
        <source>The UpgradeTool setting in %s is not used: other users can change the file or its folder. Make them yours alone (chmod 600 %s; chmod go-w on the folder), then start the upgrade again.</source>
        <translation>Die Einstellung UpgradeTool in %s wird nicht verwendet: Andere Benutzer können die Datei oder ihren Ordner ändern. Machen Sie beide allein zu Ihren (chmod 600 %s; chmod go-w für den Ordner) und starten Sie das Upgrade erneut.</translation>
    </message>
    <message id="60993">
        <source>The program did not finish its last start with the language pack %s, so it speaks English now. If the pack is damaged, replace it; then choose the language again under Settings.</source>
        <translation>Das Programm hat seinen letzten Start mit dem Sprachpaket %s nicht beendet und spricht deshalb jetzt Englisch. Ersetzen Sie das Paket, falls es beschädigt ist, und wählen Sie die Sprache dann erneut unter Einstellungen.</translation>
    </message>
    <message id="60994">
        <source>%s was changed by another program. Saving here asks before it replaces that file.</source>
        <translation>%s wurde von einem anderen Programm geändert. Beim Speichern hier wird gefragt, bevor diese Datei ersetzt wird.</translation>
    </message>
    <message id="60995">
        <source>not graded: semi-direct</source>
        <translation>nicht bewertet: halbdirekt</translation>
    </message>
    <message id="60996">
        <source>not graded: indirect</source>
        <translation>nicht bewertet: indirekt</translation>
    </message>
    <message id="60997">
        <source>not graded: surface</source>
        <translation>nicht bewertet: Oberfläche</translation>
    </message>
    <message id="60998">
        <source>not graded: crack depth</source>
        <translation>nicht bewertet: Risstiefe</translation>
    </message>
    <message id="60999">
        <source>not graded: no velocity</source>
        <translation>nicht bewertet: keine Geschwindigkeit</translation>
    </message>
    <message id="61000">
        <source>Enter a velocity greater than 0.</source>
        <translation>Geben Sie eine Geschwindigkeit größer als 0 ein.</translation>
    </message>
    <message id="61001">
        <source>Must be less than Vp: Vs ≥ Vp gives no Poisson's ratio.</source>
        <translation>Muss kleiner als Vp sein: Vs ≥ Vp ergibt keine Querdehnzahl.</translation>
    </message>
    <message id="61002">
        <source>Must be less than Vp/√2 ≈ %.0f %s: a larger Vs gives ν ≤ 0.</source>
        <translation>Muss kleiner als Vp/√2 ≈ %.0f %s sein: Ein größeres Vs ergibt ν ≤ 0.</translation>
    </message>
    <message id="61020">
        <source>One picture of the chosen objects would be %d × %d pixels.</source>
        <translation>Ein Bild der gewählten Objekte wäre %d × %d Pixel groß.</translation>
    </message>
    <message id="61021">
        <source>A file of this type holds at most %d pixels a side.</source>
        <translation>Eine Datei dieses Typs fasst höchstens %d Pixel je Seite.</translation>
    </message>
    <message id="61022">
        <source>Its BMP file would be larger than 2 GB, more than BMP readers take.</source>
        <translation>Seine BMP-Datei wäre größer als 2 GB, mehr als BMP-Leseprogramme annehmen.</translation>
    </message>
    <message id="61023">
        <source>Many picture programs cannot open a picture wider or taller than %d pixels.</source>
        <translation>Viele Bildprogramme können kein Bild öffnen, das breiter oder höher als %d Pixel ist.</translation>
    </message>
    <message id="61024">
        <source>Many picture programs cannot open a picture of more than %d million pixels.</source>
        <translation>Viele Bildprogramme können kein Bild mit mehr als %d Millionen Pixeln öffnen.</translation>
    </message>
    <message id="61025">
        <source>Export each object to a file of its own instead?</source>
        <translation>Stattdessen jedes Objekt in eine eigene Datei exportieren?</translation>
    </message>
    <message id="61026">
        <source>Separate files</source>
        <translation>Einzelne Dateien</translation>
    </message>
    <message id="61060">
        <source>not graded: below %.0f m/s</source>
        <translation>nicht bewertet: unter %.0f m/s</translation>
    </message>
    <message id="61061">
        <source>Grade semi-direct, indirect and surface readings with these bands too</source>
        <translation>Halbdirekte, indirekte und Oberflächenmessungen ebenfalls mit diesen Klassen bewerten</translation>
    </message>
    <message id="61062">
        <source>The bands apply to direct transmission. Semi-direct, indirect and surface readings are marked &quot;not graded&quot;; crack depth readings are never graded.</source>
        <translation>Die Klassen gelten für direkte Durchschallung. Halbdirekte, indirekte und Oberflächenmessungen sind als „nicht bewertet“ gekennzeichnet; Risstiefenmessungen werden nie bewertet.</translation>
    </message>
    <message id="61063">
        <source>The bands apply to every reading with a velocity; crack depth readings are never graded.</source>
        <translation>Die Klassen gelten für jede Messung mit Geschwindigkeit; Risstiefenmessungen werden nie bewertet.</translation>
    </message>
    <message id="61064">
        <source>Client</source>
        <translation>Auftraggeber</translation>
    </message>
    <message id="61065">
        <source>Structure / element</source>
        <translation>Bauwerk / Bauteil</translation>
    </message>
    <message id="61066">
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message id="61067">
        <source>Tested by</source>
        <translation>Geprüft von</translation>
    </message>
    <message id="61068">
        <source>Test date</source>
        <translation>Prüfdatum</translation>
    </message>
    <message id="61069">
        <source>Standard followed</source>
        <translation>Angewandte Norm</translation>
    </message>
    <message id="61070">
        <source>%s – page %d of %d</source>
        <translation>%s – Seite %d von %d</translation>
    </message>
    <message id="61071">
        <source>Summary: %s</source>
        <translation>Übersicht: %s</translation>
    </message>
    <message id="61072">
        <source>Statistic</source>
        <translation>Kenngröße</translation>
    </message>
    <message id="61073">
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message id="61074">
        <source>Coefficient of variation</source>
        <translation>Variationskoeffizient</translation>
    </message>
    <message id="61075">
        <source>Time 1 = %.1f µs</source>
        <translation>Laufzeit 1 = %.1f µs</translation>
    </message>
    <message id="61076">
        <source>Suggested first arrival (AIC) = %.1f µs</source>
        <translation>Vorgeschlagener Ersteinsatz (AIC) = %.1f µs</translation>
    </message>
    <message id="61077">
        <source>Signature</source>
        <translation>Unterschrift</translation>
    </message>
    <message id="61079">
        <source>Report details</source>
        <translation>Berichtsangaben</translation>
    </message>
    <message id="61080">
        <source>Summary pages</source>
        <translation>Übersichtsseiten</translation>
    </message>
    <message id="61081">
        <source>Waveforms of the selected objects (%d)</source>
        <translation>Signalverläufe der ausgewählten Objekte (%d)</translation>
    </message>
    <message id="61082">
        <source>These fields head every report of this project and are saved with it.</source>
        <translation>Diese Angaben stehen über jedem Bericht dieses Projekts und werden mit ihm gespeichert.</translation>
    </message>
    <message id="61083">
        <source>The summary is empty: add objects to it to print its pages.</source>
        <translation>Die Übersicht ist leer: Fügen Sie ihr Objekte hinzu, um ihre Seiten zu drucken.</translation>
    </message>
    <message id="61084">
        <source>%s: path length %s, transit time %s, velocity %s</source>
        <translation>%s: Messstrecke %s, Laufzeit %s, Geschwindigkeit %s</translation>
    </message>
    <message id="61085">
        <source>%s, or a type the bands do not apply to</source>
        <translation>%s oder eine Messart, für die die Klassen nicht gelten</translation>
    </message>
    <message id="61100">
        <source>Element</source>
        <translation>Bauteil</translation>
    </message>
    <message id="61101">
        <source>X</source>
        <translation>X</translation>
    </message>
    <message id="61102">
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message id="61103">
        <source>"%s" is not a number. X and Y take a length in %s, such as 1.25; an empty cell clears the test point.</source>
        <translation>„%s“ ist keine Zahl. X und Y nehmen eine Länge in %s, etwa 1.25; ein leeres Feld löscht den Messpunkt.</translation>
    </message>
    <message id="61104">
        <source>%s lies too far out: X and Y reach at most %s either way.</source>
        <translation>%s liegt zu weit draußen: X und Y reichen höchstens %s in jede Richtung.</translation>
    </message>
    <message id="61105">
        <source>An element name has at most %d characters.</source>
        <translation>Ein Bauteilname hat höchstens %d Zeichen.</translation>
    </message>
    <message id="61106">
        <source>Test point columns (Element, X, Y)</source>
        <translation>Messpunktspalten (Bauteil, X, Y)</translation>
    </message>
    <message id="61107">
        <source>Lay out test points...</source>
        <translation>Messpunkte anordnen...</translation>
    </message>
    <message id="61108">
        <source>Clear test points</source>
        <translation>Messpunkte löschen</translation>
    </message>
    <message id="61109">
        <source>Clear the test points of %s?</source>
        <translation>Die Messpunkte von %s löschen?</translation>
    </message>
    <message id="61110">
        <source>Test points</source>
        <translation>Messpunkte</translation>
    </message>
    <message id="61111">
        <source>Import test points...</source>
        <translation>Messpunkte importieren...</translation>
    </message>
    <message id="61112">
        <source>Export test points...</source>
        <translation>Messpunkte exportieren...</translation>
    </message>
    <message id="61113">
        <source>%d rows × %d columns need %d objects; %d chosen. Add %d to the choice, or make the grid smaller.</source>
        <translation>%d Zeilen × %d Spalten brauchen %d Objekte; %d gewählt. Wählen Sie %d dazu oder verkleinern Sie das Raster.</translation>
    </message>
    <message id="61114">
        <source>%d rows × %d columns take %d objects; %d chosen. Take %d out of the choice, or make the grid larger.</source>
        <translation>%d Zeilen × %d Spalten nehmen %d Objekte; %d gewählt. Nehmen Sie %d aus der Auswahl oder vergrößern Sie das Raster.</translation>
    </message>
    <message id="61115">
        <source>The grid reaches beyond %s: make the spacing smaller.</source>
        <translation>Das Raster reicht über %s hinaus: Verkleinern Sie den Abstand.</translation>
    </message>
    <message id="61116">
        <source>Rows and columns take whole numbers from 1 to %d, the spacing a length above 0.</source>
        <translation>Zeilen und Spalten nehmen ganze Zahlen von 1 bis %d, der Abstand eine Länge über 0.</translation>
    </message>
    <message id="61117">
        <source>Lay out test points</source>
        <translation>Messpunkte anordnen</translation>
    </message>
    <message id="61118">
        <source>Rows:</source>
        <translation>Zeilen:</translation>
    </message>
    <message id="61119">
        <source>Columns:</source>
        <translation>Spalten:</translation>
    </message>
    <message id="61120">
        <source>Spacing in x (%s):</source>
        <translation>Abstand in x (%s):</translation>
    </message>
    <message id="61121">
        <source>Spacing in y (%s):</source>
        <translation>Abstand in y (%s):</translation>
    </message>
    <message id="61122">
        <source>First point:</source>
        <translation>Erster Punkt:</translation>
    </message>
    <message id="61123">
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message id="61124">
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message id="61125">
        <source>Bottom left</source>
        <translation>Unten links</translation>
    </message>
    <message id="61126">
        <source>Bottom right</source>
        <translation>Unten rechts</translation>
    </message>
    <message id="61127">
        <source>Serpentine: every other row runs back</source>
        <translation>Schlangenlinie: jede zweite Zeile läuft zurück</translation>
    </message>
    <message id="61128">
        <source>Element:</source>
        <translation>Bauteil:</translation>
    </message>
    <message id="61129">
        <source>%d rows × %d columns: a test point on each of the %d chosen objects, in their order.</source>
        <translation>%d Zeilen × %d Spalten: ein Messpunkt auf jedem der %d gewählten Objekte, in ihrer Reihenfolge.</translation>
    </message>
    <message id="61130">
        <source>Test points already set on %s are replaced.</source>
        <translation>Schon gesetzte Messpunkte auf %s werden ersetzt.</translation>
    </message>
    <message id="61131">
        <source>x grows to the right, y upward; the bottom-left point lies at 0, 0.</source>
        <translation>x wächst nach rechts, y nach oben; der Punkt unten links liegt bei 0, 0.</translation>
    </message>
    <message id="61132">
        <source>The spacing "%s" is not a number: type a length such as 0.5.</source>
        <translation>Der Abstand „%s“ ist keine Zahl: Geben Sie eine Länge wie 0.5 ein.</translation>
    </message>
    <message id="61133">
        <source>Line %d: expected 4 fields (id, element, x, y), found %d.</source>
        <translation>Zeile %d: 4 Felder erwartet (id, element, x, y), %d gefunden.</translation>
    </message>
    <message id="61134">
        <source>Line %d: the id "%s" is not a whole number from 0 to 4294967295.</source>
        <translation>Zeile %d: Die ID „%s“ ist keine ganze Zahl von 0 bis 4294967295.</translation>
    </message>
    <message id="61135">
        <source>Line %d: %s "%s" is not a number.</source>
        <translation>Zeile %d: %s „%s“ ist keine Zahl.</translation>
    </message>
    <message id="61136">
        <source>Line %d: the element name is longer than %d characters.</source>
        <translation>Zeile %d: Der Bauteilname ist länger als %d Zeichen.</translation>
    </message>
    <message id="61137">
        <source>Line %d: a field in quotes does not end.</source>
        <translation>Zeile %d: Ein Feld in Anführungszeichen endet nicht.</translation>
    </message>
    <message id="61138">
        <source>The file holds no test points (lines of id, element, x, y).</source>
        <translation>Die Datei enthält keine Messpunkte (Zeilen aus id, element, x, y).</translation>
    </message>
    <message id="61139">
        <source>Line %d: %s %s lies beyond %s.</source>
        <translation>Zeile %d: %s %s liegt jenseits von %s.</translation>
    </message>
    <message id="61140">
        <source>No object has these ids; their lines were left out: %s.</source>
        <translation>Kein Objekt hat diese IDs; ihre Zeilen wurden ausgelassen: %s.</translation>
    </message>
    <message id="61141">
        <source>Several objects carry these ids; their lines went to them in the project's order: %s.</source>
        <translation>Mehrere Objekte tragen diese IDs; ihre Zeilen gingen in der Reihenfolge des Projekts an sie: %s.</translation>
    </message>
    <message id="61142">
        <source>More lines name these ids than objects carry them; the extra lines were left out: %s.</source>
        <translation>Mehr Zeilen nennen diese IDs, als Objekte sie tragen; die übrigen Zeilen wurden ausgelassen: %s.</translation>
    </message>
    <message id="61143">
        <source>%s and %d more</source>
        <translation>%s und %d weitere</translation>
    </message>
    <message id="61144">
        <source>The file changes the test points already set on %s. Replace them?</source>
        <translation>Die Datei ändert schon gesetzte Messpunkte auf %s. Ersetzen?</translation>
    </message>
    <message id="61145">
        <source>Test points set on %s.</source>
        <translation>Messpunkte gesetzt auf %s.</translation>
    </message>
    <message id="61146">
        <source>No line of the file names an object of this project; nothing was changed.</source>
        <translation>Keine Zeile der Datei nennt ein Objekt dieses Projekts; nichts wurde geändert.</translation>
    </message>
    <message id="61147">
        <source>The file %s could not be read: %s</source>
        <translation>Die Datei %s konnte nicht gelesen werden: %s</translation>
    </message>
    <message id="61148">
        <source>Test points (*.csv *.txt);;All files (*)</source>
        <translation>Messpunkte (*.csv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message id="61149">
        <source>The test points could not be written to %s: %s</source>
        <translation>Die Messpunkte konnten nicht in %s geschrieben werden: %s</translation>
    </message>
    <message id="61150">
        <source>Test points set on %s in %s.</source>
        <translation>Messpunkte gesetzt auf %s in %s.</translation>
    </message>
    <message id="61151">
        <source>Test points cleared on %s in %s.</source>
        <translation>Messpunkte gelöscht auf %s in %s.</translation>
    </message>
    <message id="61152">
        <source>Test points of %s written to %s.</source>
        <translation>Messpunkte von %s in %s geschrieben.</translation>
    </message>
    <message id="61153">
        <source>None of the chosen objects has a test point: %s is unchanged.</source>
        <translation>Keines der gewählten Objekte hat einen Messpunkt: %s bleibt unverändert.</translation>
    </message>
    <message id="61200">
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message id="61201">
        <source>Element:</source>
        <translation>Bauteil:</translation>
    </message>
    <message id="61202">
        <source>Show:</source>
        <translation>Anzeigen:</translation>
    </message>
    <message id="61203">
        <source>No object of this project has a test point yet. Give objects an element and a position x, y on its face, and the element's survey map shows here.</source>
        <translation>Noch kein Objekt dieses Projekts hat einen Messpunkt. Geben Sie Objekten ein Bauteil und eine Position x, y auf seiner Fläche, dann erscheint hier die Messkarte des Bauteils.</translation>
    </message>
    <message id="61204">
        <source>No values between the points: fewer than three points have a value, or they lie on one line.</source>
        <translation>Keine Werte zwischen den Punkten: weniger als drei Punkte haben einen Wert, oder sie liegen auf einer Linie.</translation>
    </message>
    <message id="61205">
        <source>no value</source>
        <translation>kein Wert</translation>
    </message>
    <message id="61206">
        <source>not graded</source>
        <translation>nicht klassiert</translation>
    </message>
    <message id="61207">
        <source>grading limit</source>
        <translation>Klassengrenze</translation>
    </message>
    <message id="61208">
        <source>%s – %s</source>
        <translation>%s – %s</translation>
    </message>
    <message id="61209">
        <source>%s – %s [%s]</source>
        <translation>%s – %s [%s]</translation>
    </message>
    <message id="61210">
        <source>%s [%s]</source>
        <translation>%s [%s]</translation>
    </message>
    <message id="61211">
        <source>(unnamed element)</source>
        <translation>(Bauteil ohne Namen)</translation>
    </message>
    <message id="61212">
        <source>Export PNG...</source>
        <translation>PNG exportieren...</translation>
    </message>
    <message id="61213">
        <source>Export SVG...</source>
        <translation>SVG exportieren...</translation>
    </message>
    <message id="61214">
        <source>SVG drawing</source>
        <translation>SVG-Zeichnung</translation>
    </message>
    <message id="61215">
        <source>Survey map</source>
        <translation>Messkarte</translation>
    </message>
    <message id="61216">
        <source>The map could not be written to %s: %s</source>
        <translation>Die Karte konnte nicht nach %s geschrieben werden: %s</translation>
    </message>
    <message id="61217">
        <source>Survey map: %s</source>
        <translation>Messkarte: %s</translation>
    </message>
    <message id="61218">
        <source>Object %s: %s</source>
        <translation>Objekt %s: %s</translation>
    </message>
    <message id="61300">
        <source>The archive %s could not be opened: %s</source>
        <translation>Das Archiv %s konnte nicht geöffnet werden: %s</translation>
    </message>
    <message id="61301">
        <source>Nothing was added to the archive %s: %s</source>
        <translation>Dem Archiv %s wurde nichts hinzugefügt: %s</translation>
    </message>
    <message id="61302">
        <source>The archive %s could not be searched: %s</source>
        <translation>Das Archiv %s konnte nicht durchsucht werden: %s</translation>
    </message>
    <message id="61303">
        <source>The archived objects could not be read from %s: %s</source>
        <translation>Die archivierten Objekte konnten nicht aus %s gelesen werden: %s</translation>
    </message>
    <message id="61304">
        <source>another program is writing to it; try again later</source>
        <translation>ein anderes Programm schreibt gerade hinein; versuchen Sie es später noch einmal</translation>
    </message>
    <message id="61305">
        <source>it may not be written here (%s)</source>
        <translation>es darf hier nicht geschrieben werden (%s)</translation>
    </message>
    <message id="61306">
        <source>the connection to the server was lost (%s)</source>
        <translation>die Verbindung zum Server ist abgebrochen (%s)</translation>
    </message>
    <message id="61307">
        <source>it was stopped</source>
        <translation>der Vorgang wurde abgebrochen</translation>
    </message>
    <message id="61308">
        <source>it was made by a newer version of the program (archive layout %d; this version knows up to %d)</source>
        <translation>es wurde von einer neueren Programmversion angelegt (Archivaufbau %d; diese Version kennt bis %d)</translation>
    </message>
    <message id="61309">
        <source>the archived object of record %s is damaged</source>
        <translation>das archivierte Objekt des Eintrags %s ist beschädigt</translation>
    </message>
    <message id="61310">
        <source>record %s is not in the archive</source>
        <translation>Eintrag %s ist nicht im Archiv</translation>
    </message>
    <message id="61311">
        <source>The password in ArchiveUrl of %s is not used: other users can read or change the file or its folder. Make them readable by you alone (chmod 600 %s), or keep the password in the password file of PostgreSQL (~/.pgpass).</source>
        <translation>Das Kennwort in ArchiveUrl von %s wird nicht verwendet: Andere Benutzer können die Datei oder ihren Ordner lesen oder ändern. Machen Sie sie nur für sich lesbar (chmod 600 %s) oder legen Sie das Kennwort in der Kennwortdatei von PostgreSQL ab (~/.pgpass).</translation>
    </message>
    <message id="61312">
        <source>Record</source>
        <translation>Eintrag</translation>
    </message>
    <message id="61313">
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message id="61314">
        <source>Object ID</source>
        <translation>Objekt-ID</translation>
    </message>
    <message id="61315">
        <source>Measured</source>
        <translation>Gemessen</translation>
    </message>
    <message id="61316">
        <source>Revision</source>
        <translation>Version</translation>
    </message>
    <message id="61317">
        <source>Type</source>
        <translation>Messart</translation>
    </message>
    <message id="61318">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="61319">
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message id="61320">
        <source>Element</source>
        <translation>Bauteil</translation>
    </message>
    <message id="61321">
        <source>X [m]</source>
        <translation>X [m]</translation>
    </message>
    <message id="61322">
        <source>Y [m]</source>
        <translation>Y [m]</translation>
    </message>
    <message id="61323">
        <source>Velocity [m/s]</source>
        <translation>Geschwindigkeit [m/s]</translation>
    </message>
    <message id="61324">
        <source>Strength [MPa]</source>
        <translation>Festigkeit [MPa]</translation>
    </message>
    <message id="61325">
        <source>Grade</source>
        <translation>Güteklasse</translation>
    </message>
    <message id="61326">
        <source>Curve</source>
        <translation>Kurve</translation>
    </message>
    <message id="61327">
        <source>Time 1 [µs]</source>
        <translation>Laufzeit 1 [µs]</translation>
    </message>
    <message id="61328">
        <source>Distance [m]</source>
        <translation>Messstrecke [m]</translation>
    </message>
    <message id="61329">
        <source>Instrument</source>
        <translation>Gerät</translation>
    </message>
    <message id="61330">
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message id="61331">
        <source>Project file</source>
        <translation>Projektdatei</translation>
    </message>
    <message id="61332">
        <source>Added by</source>
        <translation>Archiviert von</translation>
    </message>
    <message id="61333">
        <source>Added</source>
        <translation>Archiviert am</translation>
    </message>
    <message id="61334">
        <source>Adding %s to the archive %s</source>
        <translation>%s: Hinzufügen zum Archiv %s</translation>
    </message>
    <message id="61335">
        <source>%s to the archive %s: %d new, %d as new revisions, %d archived already</source>
        <translation>%s für das Archiv %s: %d neu, %d als neue Versionen, %d bereits archiviert</translation>
    </message>
    <message id="61336">
        <source>%s from the archive written to %s</source>
        <translation>%s aus dem Archiv in %s geschrieben</translation>
    </message>
    <message id="61337">
        <source>No archived record matches.</source>
        <translation>Kein archivierter Eintrag passt.</translation>
    </message>
    <message id="61338">
        <source>Measurement archive</source>
        <translation>Messwertarchiv</translation>
    </message>
    <message id="61339">
        <source>&amp;Archive...</source>
        <translation>&amp;Archiv...</translation>
    </message>
    <message id="61340">
        <source>Archive: %s</source>
        <translation>Archiv: %s</translation>
    </message>
    <message id="61341">
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message id="61342">
        <source>&amp;Serial number:</source>
        <translation>&amp;Seriennummer:</translation>
    </message>
    <message id="61343">
        <source>&amp;Element:</source>
        <translation>Baut&amp;eil:</translation>
    </message>
    <message id="61344">
        <source>Te&amp;xt in name or comment:</source>
        <translation>Te&amp;xt in Name oder Kommentar:</translation>
    </message>
    <message id="61345">
        <source>&amp;From:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message id="61346">
        <source>&amp;To:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message id="61347">
        <source>&amp;Velocity (m/s):</source>
        <translation>Geschwin&amp;digkeit (m/s):</translation>
    </message>
    <message id="61348">
        <source>Stre&amp;ngth (MPa):</source>
        <translation>Fes&amp;tigkeit (MPa):</translation>
    </message>
    <message id="61349">
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message id="61350">
        <source>&amp;Grade:</source>
        <translation>&amp;Güteklasse:</translation>
    </message>
    <message id="61351">
        <source>&amp;Latest revision only</source>
        <translation>Nur die &amp;neueste Version</translation>
    </message>
    <message id="61352">
        <source>F&amp;ind</source>
        <translation>S&amp;uchen</translation>
    </message>
    <message id="61353">
        <source>&amp;Add open project</source>
        <translation>Offenes Projekt &amp;hinzufügen</translation>
    </message>
    <message id="61354">
        <source>&amp;Open as project</source>
        <translation>Als Projekt ö&amp;ffnen</translation>
    </message>
    <message id="61355">
        <source>Export &amp;CSV...</source>
        <translation>&amp;CSV exportieren...</translation>
    </message>
    <message id="61356">
        <source>Sto&amp;p</source>
        <translation>Abb&amp;rechen</translation>
    </message>
    <message id="61357">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="61358">
        <source>%d record found</source>
        <translation>%d Eintrag gefunden</translation>
    </message>
    <message id="61359">
        <source>%d records found</source>
        <translation>%d Einträge gefunden</translation>
    </message>
    <message id="61360">
        <source>The first %d records are shown; narrow the search to see the others.</source>
        <translation>Die ersten %d Einträge werden angezeigt; schränken Sie die Suche ein, um die übrigen zu sehen.</translation>
    </message>
    <message id="61361">
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message id="61362">
        <source>Adding to the archive: %d of %d</source>
        <translation>Archivierung: %d von %d</translation>
    </message>
    <message id="61363">
        <source>The open project holds no objects.</source>
        <translation>Das offene Projekt enthält keine Objekte.</translation>
    </message>
    <message id="61364">
        <source>%s the lower bound is above the upper bound.</source>
        <translation>%s Die untere Grenze liegt über der oberen.</translation>
    </message>
    <message id="61365">
        <source>Reading the archived objects...</source>
        <translation>Die archivierten Objekte werden gelesen...</translation>
    </message>
    <message id="61366">
        <source>%s written.</source>
        <translation>%s geschrieben.</translation>
    </message>
    <message id="61367">
        <source>Measurement archive</source>
        <translation>Messwertarchiv</translation>
    </message>
    <message id="61368">
        <source>Arc&amp;hive:</source>
        <translation>Arc&amp;hiv:</translation>
    </message>
    <message id="61369">
        <source>An archive file, or postgresql://server/database for a lab's server. Empty: %s</source>
        <translation>Eine Archivdatei oder postgresql://Server/Datenbank für den Server eines Labors. Leer: %s</translation>
    </message>
    <message id="61370">
        <source>Add e&amp;very download to the archive</source>
        <translation>&amp;Jeden Download archivieren</translation>
    </message>
    <message id="61371">
        <source>Choose the archive file</source>
        <translation>Archivdatei wählen</translation>
    </message>
    <message id="61372">
        <source>Archive files</source>
        <translation>Archivdateien</translation>
    </message>
    <message id="61373">
        <source>Download archived: %d new, %d as new revisions, %d archived already</source>
        <translation>Download archiviert: %d neu, %d als neue Versionen, %d bereits archiviert</translation>
    </message>
    <message id="61374">
        <source>Archiving the download: %d of %d</source>
        <translation>Download wird archiviert: %d von %d</translation>
    </message>
    <message id="61375">
        <source>%s "%s" is not a number.</source>
        <translation>%s "%s" ist keine Zahl.</translation>
    </message>
    <message id="61376">
        <source>The archive's location cannot be used: %s</source>
        <translation>Der Speicherort des Archivs kann nicht verwendet werden: %s</translation>
    </message>
    <message id="61377">
        <source>Opens the chosen records, or all found when none is chosen.</source>
        <translation>Öffnet die gewählten Einträge oder, wenn keiner gewählt ist, alle gefundenen.</translation>
    </message>
    <message id="61378">
        <source>&amp;Pick a file...</source>
        <translation>&amp;Pfad wählen...</translation>
    </message>
    <message id="61379">
        <source>out of memory</source>
        <translation>kein Speicher mehr frei</translation>
    </message>
    <message id="61380">
        <source>an unforeseen failure (%s)</source>
        <translation>ein unvorhergesehener Fehler (%s)</translation>
    </message>
    <message id="61381">
        <source>a text of an object is longer than a record holds (65535 characters)</source>
        <translation>ein Text eines Objekts ist länger, als ein Datensatz fasst (65535 Zeichen)</translation>
    </message>
</context>
</TS>
