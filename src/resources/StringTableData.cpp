// Built-in English texts of the string table, sorted by id: the lookup in
// StringTable.cpp is a binary search. A text keeps its exact wording
// (spelling included) once published: language packs are translated from it,
// and some texts are file names, registry keys or printf formats that other
// code relies on. New texts take new ids.
#include "resources/StringTableData.h"

#include <cstddef>
#include <iterator>

#include "resources/StringIds.h"

namespace Strings::detail {
namespace {

// The texts with their ids, in ascending id order, each id at most once. FindBuiltIn in
// StringTable.cpp relies on this order for its lower_bound binary search, and the static_asserts
// below stop the build when it breaks. Different ids may share the same words, as several OK and
// Cancel texts do. The %d, %s and %.0f markers are format arguments that callers fill in. "%%"
// becomes a literal percent sign under printf rules. A text is found by its id only, so one's
// position or neighbours mean nothing to a caller.
constexpr Entry kTable[] = {
    // live view: lost link to the instrument
    {11, u"Lost connection to Sonark Lab!\n"
         u"  1. Remove USB cable and switch off device\n"
         u"  2. Switch device on again and plug-in USB cable\n"
         u"  3. Press OK to continue"},
    // live view time frames
    {12, u"0.1 ms"},
    {13, u"0.2 ms"},
    {14, u"0.3 ms"},
    {15, u"0.4 ms"},
    {16, u"0.5 ms"},
    {17, u"1 ms"},
    {18, u"5 ms"},
    {19, u"10 ms"},
    // export errors
    {20, u"Failed to open file"},
    // range errors in edits
    {21, u"Value out of range! Valid range:"},
    // device selection wizard caption
    {143, u"Select and connect the device"},
    // settings keys
    {144, u"Zelvar"},
    {145, u"Software\\Zelvar\\Sonarklink\\Settings"},
    {150, u"Software\\Zelvar\\ZvUpgrade\\Settings"},
    // settings value names
    {151, u"Pfad"},
    {152, u"LanguageFile"},
    {153, u"DataFolder"},
    {155, u"DTFormat"},
    // language library file pattern
    {161, u"Sonarklink_*.dll"},
    // upgrade tool help file
    {162, u"ZvUpgrade.chm"},
    // upgrade tool settings
    {163, u"ZvUpgrade.exe"},
    // settings: registry write failure
    {1000, u"The registry entry could not be written."},
    // settings working folder check
    {1002, u"The folder for saving the files is incorrect.\n"
           u"Please change the menu Edit, Setup, before you start the upgrade."},
    {1003, u"You don't have write permission for the folder in which the files should be stored.\n"
           u"Please change in the menu Edit, Setup, before you start the upgrade."},
    // start-up: an error nothing else handled
    {1004, u"An unexpected error occurred that the program did not handle."},
    // settings working folder check
    {1005, u"Sonarklink Error"},
    // settings dialog: format example
    {1015, u"Date/Time format:"},
    // settings defaults
    {1020, u"c:\\temp"},
    // grid print footer
    {1021, u"Page %d of %d"},
    // date formats
    {1022, u"MM/dd/yyyy"},
    {1023, u"dd-MM-yyyy"},
    {1024, u"dd/MM/yyyy"},
    {1025, u"dd.MM.yyyy"},
    // time formats
    {1030, u"h:mm tt"},
    {1031, u"h:mmt"},
    {1032, u"H:mm"},
    {1033, u"HH:mm"},
    // main window title
    {1135, u"Zelvar Sonarklink"},
    // project open
    {1140, u"This is not a Sonarklink project file or there was an error while reading."},
    // grid print header
    {1141, u"Sonark measurement objects"},
    // project close
    {1142, u"Would you like to save changes in your Project?"},
    // grid print header
    {1143, u"Zelvar"},
    // delete all
    {1150, u"Delete all data on device failed!"},
    // waveform cell settings panel
    {1154, u"Settings"},
    // waveform cell comment panel
    {1160, u"Comment"},
    // object grid: delete
    {1165, u"Do you really want to delete the selected measurement objects?"},
    // waveform cell Poisson panel
    {1166, u"Poisson's Ratio + E-Modulus"},
    // waveform cell comment panel
    {1170, u"[Add]"},
    // project name
    {1171, u"Unnamed"},
    // grid print header
    {1172, u"Sonarklink Version %d.%d.%d.%d"},
    // delete all
    {1173, u"Delete all data on Sonark succeeded."},
    // instrument flows: not connected
    {1174, u"You are not connected to a Sonark.\n"
           u"Therefore no data was deleted."},
    // delete all
    {1175, u"Do you really want to delete all objects on Sonark?"},
    // reset counter
    {1176, u"Do really want to reset the object ID counter to 1 on Sonark?"},
    {1177, u"Reset of object ID counter on Sonark failed."},
    {1178, u"Reset of object ID counter on Sonark succeeded."},
    // restore original data
    {1180, u"Do you really want to restore all orignal (downloaded) data?"},
    // manual file name
    {1181, u"SONARKLINK_ENU.PDF"},
    // tab captions
    {1182, u"Objects"},
    {1183, u"Summary"},
    // waveform cell settings panel
    {1211, u"Device name:"},
    {1212, u"Serial number:"},
    {1213, u"Software version:"},
    {1214, u"Hardware index:"},
    // strength units
    {1226, u"MPa"},
    {1227, u"N/mm2"},
    {1228, u"Kg/cm2"},
    {1229, u"psi"},
    // object grid status texts
    {1240, u"Selected objects:"},
    {1241, u"Total objects:"},
    {1242, u"Expanding:"},
    {1243, u"Updating:"},
    // graphic export dialog
    {1244, u"1. What do you want to export?"},
    {1245, u"Headers only"},
    {1250, u"As is"},
    {1251, u"Headers and details"},
    {1252, u"2. Select target"},
    // CSV export dialog
    {1253, u"One file only"},
    {1254, u"Each object to a separate file"},
    {1255, u"Copy to clipboard"},
    // graphic export dialog
    {1260, u"3. Select data"},
    // CSV export dialog
    {1261, u"All"},
    {1262, u"Selection only"},
    {1263, u"Preview"},
    // graphic export file dialog
    {1264, u"PNG graphic file (recommended)"},
    {1265, u"Bitmap graphic file"},
    {1270, u"JPG graphic file"},
    // export file dialogs
    {1271, u"All files"},
    // graphic export file dialog
    {1272, u"Sonarklink Graphic"},
    // CSV export file dialog
    {1273, u"Sonarklink Data"},
    {1274, u"CSV Comma separated values file"},
    // CSV export dialog
    {1275, u"1. Select target"},
    {1280, u"2. Select data"},
    // export progress
    {1281, u"Please wait while preparing for export..."},
    // graphic export errors
    {1282, u"Bitmap creation failed because target Bitmap is to large!"},
    {1283, u"Copy to Clipboard failed!"},
    // export progress
    {1284, u"Exporting %s ..."},
    // graphic export errors
    {1285, u"Encoding of graphic file failed. This can happen on very large files."},
    // export progress
    {1290, u"Creating %s ..."},
    // download flow
    {1292, u"The download of measurements from Sonark Lab failed!"},
    {1293, u"No measurements found on Sonark Lab device!"},
    // object grid headers
    {1300, u"Id"},
    {1303, u"Name"},
    {1306, u"Date & Time"},
    {1314, u"Measurement Type"},
    {1315, u"Velocity"},
    {1316, u"Time 1"},
    {1317, u"Compressive Strength"},
    {1318, u"Conversion Curve"},
    {1319, u"Time 2"},
    {1320, u"Rebound Value"},
    {1321, u"Temperature"},
    {1322, u"Distance"},
    {1325, u"Crack Depth"},
    {1328, u"Correction Factor"},
    // data structure check
    {1331, u"The device data structure has changed!\n"
           u"All measurements on the device must be saved in a project file now; afterwards they will be deleted on the device."},
    {1332, u"If you don't save the data it will be lost irrevocably!"},
    // curve edit dialog name hint
    {1333, u"%d characters at maximum\n"
           u"(A..Z, a..z, 0..9, _#%%-.)"},
    // curve validation
    {1334, u"The entered name for the curve is not valid.\n"
           u"The curve has not been created!"},
    {1335, u"There is already a curve with this name.\n"
           u"The curve has not been created!"},
    {1336, u"The valid range for the speed (v) is too small.\n"
           u"The curve has not been created!"},
    {1337, u"There are negative curve values.\n"
           u"The curve has not been created!"},
    {1338, u"The curve is not monotonically rising.\n"
           u"The curve has not been created!"},
    {1339, u"Some conversion values are out of range.\n"
           u"The curve has not been created!"},
    {1340, u"The new curve has been created successfully."},
    // curve list dialog
    {1341, u"Do you really want to delete the selected conversion curve?"},
    // curve transfer
    {1342, u"Failed to download conversion curve(s) from Sonark Lab device."},
    {1343, u"Failed to upload conversion curve(s) to Sonark Lab device."},
    // curve upload dialog
    {1344, u"[Empty]"},
    // curve transfer
    {1345, u"Failed to delete conversion curve(s) on Sonark Lab device."},
    // curve library files
    {1346, u"Failed to save conversion curve to file %s."},
    {1347, u"Failed to delete conversion curve file %s."},
    {1348, u"Failed to create conversion curve file path %s."},
    {1349, u"Failed to load conversion curve from file %s."},
    // live view opening
    {1350, u"The data structure of the device you are about to connect to is not compatible with the currently loaded project data. \n"
           u"You should first save and close the current project!"},
    // curve transfer
    {1360, u"This Function is only available in conjunction with a Sonark Lab+ device!"},
    // curve edit dialog
    {1361, u"Save"},
    // new-version submenu
    {1380, u"Update Sonarklink to version %s"},
    {1381, u"Update Sonark Lab/Lab+ to version %s"},
    {1382, u"New version available!"},
    // waveform cell Poisson panel
    {1384, u"https://www.zelvar.example/feedback"},
    {1390, u"Density:"},
    {1391, u"Poisson's Ratio:"},
    {1392, u"E-Modulus:"},
    {1393, u"Velocity 2:"},
    // device search status
    {20000, u"Serial"},
    {20003, u"Search %s device on %s..."},
    {20004, u"could not open port."},
    {20006, u"No device of the required type found."},
    {20007, u" %s   Serial: %s"},
    // device search status: why a port did not open
    {20010, u"could not open port: %s does not exist."},
    {20012, u"could not open port: %s is in use by another program."},
    {20013, u"could not open port: %s cannot be used as a serial port (error %d)."},
    {20014, u"Finished device search, the serial port could not be opened."},
    {20015, u"The device %s given with --device does not exist."},
    // instrument driver: remote login
    {20029, u"No remote login implemented."},
    // instrument driver: info text
    {20030, u"Device type:\t%s\r\n"
            u"Serial number:\t%s\r\n"
            u"Firmware Version:\t%s\r\n"
            u"Hardware revision:\t%s\r\n"
            u"Signature:\t%s"},
    // wizard tooltips
    {21001, u"Shows information about the device "},
    {21003, u"Advance to the next step"},
    {21004, u"Abort this application"},
    {21005, u"Return to the last page"},
    {21006, u"Proceed with your selection"},
    {21007, u"Search device on any COM port"},
    {21008, u"Enter the IP address of the device"},
    {21009, u"Enter the COM port number the device is connected to"},
    {21010, u"Choose how the device is connected to this PC"},
    {21011, u"Stop the device search after the first device is found"},
    {21012, u"Select the device from the list of found devices"},
    {21013, u"Status information about the device search process"},
    // wizard buttons
    {21020, u"< Back"},
    {21021, u"Next >"},
    {21022, u"Finish"},
    {21023, u"Cancel"},
    // wizard result page
    {21038, u"Finished device search, no device found."},
    // wizard tooltips
    {21039, u"Open dialog-specific Help"},
    // wizard interface list
    {21040, u"Serial"},
    {21041, u"USB"},
    {21042, u"Ethernet"},
    // wizard result page
    {21043, u"%s   Serial number: %s    %s"},
    {21044, u"bad connection!"},
    {21045, u"Finished device search, found device(s):"},
    {21046, u"No device has been found.\n"
            u"Please check:\n"
            u" - Is the device switched on and connected to this PC?\n"
            u" - Are the right device type and connection type chosen?\n"
            u"If the device still cannot be found, please ask your IT administrator or visit the Zelvar web site.\n"
            u"\n"
            u"Retry?"},
    // update wizard caption
    {22002, u"Zelvar"},
    // update wizard search page
    {22005, u"Connecting..."},
    {22007, u"There is no update available. \r\n"
            u"You are already using the most recent version of %s."},
    {22009, u"Found a newer version of %s on the server. \r\n"
            u" Server version: %s \r\n"
            u" Your version: %s"},
    // update wizard download page
    {22010, u"Downloading %s"},
    {22017, u"%s MB downloaded"},
    // update wizard search page
    {22019, u"Receiving update information..."},
    {22020, u"Searching update for %s"},
    // update wizard buttons
    {22021, u"Next >"},
    {22022, u"< Back"},
    {22023, u"Cancel"},
    {22024, u"Finish"},
    // firmware check advice
    {22032, u"Repeatedly it was not possible to connect the PC to the Internet to check for newer firmware or OS for the %s device.\n"
            u"It is advisable to connect your PC once in a while to the Internet to keep the device firmware and OS up-to-date."},
    // update server connection
    {25003, u"Failed to connect to FTP server!"},
    {25004, u"Directory (%s) not found on the FTP server!"},
    {25005, u"Failed to create an internet session!"},
    {25006, u"(Error %d)"},
    // error report box captions
    {28500, u"Fatal Error"},
    {28501, u"Error"},
    {28502, u"Warning"},
    {28503, u"Information"},
    // error report box
    {28551, u"\r\n"
            u"\r\n"
            u"Please send the log file to Zelvar SA and describe the error.\r\n"
            u"Thank you for helping us improve our Software."},
    // measurement types
    {40100, u"Unknown"},
    {40101, u"Direct"},
    {40102, u"Surface"},
    {40103, u"Crack"},
    // length units
    {40104, u"m"},
    {40105, u"ft"},
    // waveform cell settings panel
    {40106, u"Pulse length:"},
    {40107, u"Probe frequency:"},
    {40108, u"Pulse amplitude:"},
    {40109, u"Rx probe gain:"},
    // measurement types
    {40110, u"Direct (default)"},
    {40111, u"Semi direct"},
    {40112, u"Indirect"},
    // waveform cell
    {40113, u"Signal curve"},
    // waveform zoom labels
    {40115, u"max"},
    // change-value dialog labels
    {40117, u"Speed correction factor"},
    {40119, u"Rebound Value"},
    // waveform cell
    {40124, u"[Reset Time1]"},
    // waveform cell settings panel
    {40126, u"Calib. time offset:"},
    // waveform cell axes
    {40130, u"Time/[µs]"},
    {40131, u"Amplitude/[%]"},
    // summary order labels
    {40132, u"[sorted by object ID]"},
    {40133, u"[sorted by value]"},
    {40134, u"[sorted by name]"},
    // summary view
    {40135, u"Measurements diagram"},
    {40136, u"Summary of measurements"},
    // summary quantity labels
    {40137, u"[Time 1]"},
    {40138, u"[Time 2]"},
    {40139, u"[Velocity]"},
    {40140, u"[Distance]"},
    {40141, u"[Crack Depth]"},
    {40142, u"[Compressive Strength]"},
    // summary statistics
    {40143, u"Statistics of summary"},
    // summary view
    {40144, u"Measurement values"},
    // summary membership
    {40152, u"Only measurements of same type can be added to summary!"},
    // summary statistics
    {40154, u"Number of measurements"},
    {40155, u"Mean value"},
    {40156, u"Standard deviation"},
    {40157, u"Range"},
    {40158, u"Min"},
    {40159, u"Max"},
    {40160, u"N"},
    {40161, u"f"},
    {40162, u"s"},
    // summary view
    {40163, u"Object %d"},
    // application title
    {57344, u"Sonarklink"},

    // Texts of our own (60000 and up): failures that are reported, which a
    // language pack may not translate yet.
    {60001, u"The project could not be saved to %s.\nThe file on disk has not been changed."},
    {60002, u"The clipboard does not hold readable Sonarklink objects. Nothing was pasted."},
    // command line: instrument and project failures
    {60100, u"Setting the clock on Sonark failed."},
    {60101, u"Taking a reading on Sonark failed."},
    {60102, u"There is no conversion curve named %s."},
    {60103, u"There is no object with ID %d in the project."},
    // instrument flows: what the user must know about a transfer
    {60120, u"Object %d could not be read: the instrument's data ends inside it.\n"
            u"The objects before it were downloaded; nothing was deleted on the instrument."},
    {60121, u"The clock of the instrument could not be set."},
    {60122, u"The instrument did not leave remote mode. If it does not answer its keys, switch it off and on "
            u"again."},
    {60123, u"The transfer was stopped. Nothing was changed."},
    // application settings dialog
    {60200, u"Application Settings"},
    {60201, u"&Select language:"},
    {60202, u"&Date format:"},
    {60203, u"&Time format:"},
    {60204, u"&Reset"},
    // dialog buttons of the shell
    {60205, u"OK"},
    {60206, u"Cancel"},
    // application settings dialog: the language without a pack
    {60207, u"English (built-in)"},
    // about dialog
    {60208, u"About Sonarklink"},
    {60209, u"Version:"},
    {60210, u"Release:"},
    {60211, u"Build:"},
    {60212, u"Language pack"},
    // start-up: the device thread could not be started
    {60214, u"Sonarklink could not start its search for instruments: the system refused a new thread.\n"
            u"Close some programs and start Sonarklink again."},
    // application settings dialog: working folder
    {60215, u"&Working folder:"},
    {60216, u"&Browse..."},
    {60217, u"Choose the working folder"},
    // main window: menu titles and commands
    {60250, u"&File"},
    {60251, u"&Edit"},
    {60252, u"&Sonark"},
    {60253, u"&Help"},
    {60254, u"&Open"},
    {60255, u"&Add"},
    {60256, u"&Export"},
    {60257, u"Project"},
    {60258, u"Objects on Sonark"},
    {60259, u"&Download all measurement objects on Sonark"},
    {60260, u"Close project"},
    {60261, u"Save project"},
    {60262, u"Save project as..."},
    {60263, u"Restore all original data"},
    {60264, u"Export as CSV file(s)"},
    {60265, u"Export as graphic"},
    {60266, u"&Print"},
    {60267, u"Application &settings"},
    {60268, u"E&xit"},
    {60269, u"Delete all measurement objects on Sonark"},
    {60270, u"Reset object ID counter on Sonark"},
    {60271, u"Conversion Curves..."},
    {60272, u"&Live View"},
    {60273, u"&Upgrade Sonark"},
    {60274, u"Disconnect"},
    {60275, u"Select all\t(Ctrl+A)"},
    {60276, u"Copy\t(Ctrl+C)"},
    {60277, u"Paste\t(Ctrl+V)"},
    {60278, u"Delete\t(Delete)"},
    {60279, u"Check for updates..."},
    {60280, u"&Help Sonarklink"},
    {60281, u"Help &upgrade Sonark"},
    {60282, u"Customer Feedback"},
    {60283, u"&About Sonarklink..."},
    // synchronize dialog
    {60284, u"Synchronize objects"},
    {60285, u"%d objects of %d are already downloaded."},
    {60286, u"Add all objects (%d)"},
    {60287, u"Add new objects only (%d)"},
    {60288, u"What would you like to do?"},
    // main window: logo button (status prompt, line break, tool tip) and the addresses it and the
    // feedback command open unless the settings name others
    {60289, u"Visit the Zelvar home page\nZelvar on the web"},
    {60290, u"https://www.zelvar.example/"},
    // main window: a file, program or page that could not be opened
    {60292, u"%s was not found or could not be opened."},
    // message box buttons
    {60293, u"OK"},
    // project file dialogs: the filters, separated by two semicolons
    {60294, u"Sonarklink Project (*.zvl);;All Files (*)"},
    // progress window
    {60295, u"Please wait while downloading..."},
    // status bar: lock keys
    {60296, u"CAP"},
    {60297, u"NUM"},
    // message box buttons
    {60298, u"&Yes"},
    {60299, u"&No"},
    // device selection wizard: page texts
    {60300, u"Choose communication type"},
    {60301, u"Find device automatically (&Scan ports)"},
    {60302, u"or enter COM &port number:"},
    {60303, u"&IP address:"},
    {60304, u"S&top search after first device has been found."},
    {60305, u"&Help"},
    {60306, u"Device search result and selection"},
    {60307, u"&Select the device:"},
    {60308, u"&Info about the selected device:"},
    // device selection wizard: a serial port with the device behind it
    {60309, u"%s (%s)"},
    // dialog buttons
    {60310, u"&Retry"},
    {60311, u"Cancel"},
    {60312, u"Ok"},
    {60313, u"OK"},
    // change-name dialog
    {60314, u"Change Name"},
    {60315, u"&Auto Increment"},
    {60316, u"S&tart at:"},
    // change-value dialog
    {60317, u"Change Value"},
    // comment dialog
    {60318, u"Please enter a comment"},
    // adjust-time dialog
    {60319, u"Adjust time"},
    {60320, u"Current time stamp of objects"},
    {60321, u"Date"},
    {60322, u"Time"},
    {60323, u"&Date"},
    {60324, u"T&ime"},
    {60325, u"-->"},
    {60326, u"Time stamp after adjustment"},
    {60327, u"Info"},
    {60328, u"Every selected measurement will be adjusted by the same amount of time"},
    // update check: the account's safety rules
    {60350, u"UpdatePassword in %s is not used: other users can read or change the file or its folder. Make them "
            u"yours alone (chmod 600 %s; chmod go-w on the folder) and change the password."},
    {60351, u"The update server %s does not offer a secure connection (TLS), so the password was not sent.\n"
            u"To allow plain FTP with this server, set UpdateTls=try in the [Settings] group of %s."},
    // update wizard pages
    {60352, u"Searching for updates..."},
    {60353, u"Downloading..."},
    // update wizard: where the installer goes
    {60354, u"Save the installer as"},
    {60355, u"Installers (*.exe)"},
    // update wizard: an installer that is not started
    {60356, u"The installer was saved to %s, but it could not be verified: the server publishes no checksum for "
            u"it.\nIt was not started. Do not run it."},
    {60357, u"The installer was saved to %s, but it could not be verified: its checksum does not match the one "
            u"published on the server.\nIt was not started. Do not run it."},
    {60358, u"The installer is verified: its checksum matches the one published on the server. Starting it..."},
    {60359, u"The installer %s is verified, but it could not be started: %s"},
    {60360, u"The installer could not be saved: %s cannot be written."},
    {60361, u"No place was chosen for the installer. Nothing was downloaded."},
    {60362, u"Stopping..."},
    {60363, u"No update server is set. Set UpdateServer (and UpdateUser and UpdatePassword when the server needs "
            u"an account) in the [Settings] group of %s."},
    // object grid: the context menu of the Id column
    {60400, u"Expand all"},
    {60401, u"Collapse all"},
    {60402, u"Add all measurements to summary"},
    {60403, u"Remove all measurements from summary"},
    {60404, u"Add selected measurements to summary"},
    {60405, u"Remove selected measurements from summary"},

    // command line (sonarklink-cli): the instrument's settings
    {60500, u"Reading the settings of Sonark failed."},
    {60501, u"Writing the settings to Sonark failed. The instrument keeps its settings."},
    // command line: why a file is no readable project
    {60503, u"it does not begin as a Sonarklink project file does"},
    {60504, u"it ends before the project does"},
    // command line: choosing objects
    {60505, u"There is no object with an ID from %d to %d in the project."},
    {60506, u"No object of the project was chosen; nothing was written."},
    // command line: a setting given a value it does not take
    {60507, u"%s is not a value of %s; it takes %s."},
    // command line: settings labels
    {60510, u"Length unit"},
    {60511, u"Compressive strength unit"},
    {60512, u"Curve slot in use"},
    // command line: files
    {60515, u"%s cannot be written: %s"},
    // command line: instrument search
    {60516, u"No serial port is known: plug the instrument in, or name its device with --device PATH."},
    // command line: object table
    {60517, u"In summary"},
    {60518, u"yes"},
    // command line: why a file is no readable project
    {60519, u"reading stopped with error %d"},
    // command line: extract
    {60520, u"%s (%d of them in the summary) and %s written to %s"},
    // command line: set-clock
    {60521, u"The clock of %s was set to %s."},
    {60522, u"A Sonark Lab has no clock; nothing was set."},
    // command line: scan table
    {60523, u"Port"},
    {60524, u"Device"},
    {60525, u"Instrument"},
    {60526, u"Serial number"},
    {60527, u"Firmware"},
    // command line: readings
    {60528, u"Object %d with %d samples updated; %s saved to %s"},
    {60529, u"Object %d with %d samples added; %s saved to %s"},
    {60530, u"Stopped after %d of %d readings; they are saved in %s."},
    // command line: scan table, why a port has no instrument
    {60531, u"Note"},
    // project report
    {60650, u"Export repor&t (PDF)..."},
    {60651, u"Project report"},
    {60652, u"Project"},
    {60653, u"Report date"},
    {60654, u"Measured"},
    {60655, u"%s to %s"},
    {60656, u"Instrument"},
    {60657, u"%s (serial number %s, firmware %s)"},
    {60658, u"Objects"},
    {60659, u"Summary"},
    {60660, u"Grading"},
    {60661, u"Grade"},
    {60662, u"Waveforms"},
    {60663, u"Object %d  %s"},
    {60664, u"PDF document (*.pdf)"},
    {60665, u"%s report"},
    {60666, u"Sonarklink report"},
    {60667, u"Writing the report..."},
    {60668, u"The report could not be written to %s: %s"},
    {60669, u"Export report"},
    {60670, u"the pages could not be drawn"},
    {60671, u"Velocity"},
    {60672, u"Share"},
    {60673, u"%.0f m/s and above"},
    {60674, u"%.0f to %.0f m/s"},
    {60675, u"below %.0f m/s, or no velocity"},
    {60676, u"No grade"},
    {60677, u"no velocity"},
    {60678, u"below %.0f m/s"},
    // waveform cell and summary page
    {60700, u"t%d = %0.1fµs"},
    {60701, u"(%s: %d)"},
    {60702, u"Remove measurement %s"},
    {60703, u"Remove all measurements"},
    {60704, u"Add all measurements"},
    {60705, u"%d (%s)"},
    {60706, u"SonarkLink"},
    // export dialogs and printing of the object grid
    {60750, u"Export to Microsoft Excel CSV (Comma separated values) file"},
    {60751, u"Write header information for each measurement"},
    {60752, u"Export waveform data (if available)"},
    {60753, u"Export"},
    {60754, u"Export as graphic"},
    {60755, u"Print Pre&view..."},
    // curve dialogs
    {60800, u"Conversion Curves"},
    {60801, u"Upload..."},
    {60802, u"View..."},
    {60803, u"Edit..."},
    {60804, u"Create Curve..."},
    {60805, u"Create Copy..."},
    {60806, u"Delete"},
    {60807, u"Done"},
    {60808, u"Edit/View Conversion Curves"},
    {60809, u"Name:"},
    {60810, u"Polynomial"},
    {60811, u"Exponential"},
    {60812, u"SonReb"},
    {60813, u"a ="},
    {60814, u"b ="},
    {60815, u"c ="},
    {60816, u"d ="},
    {60817, u"v min [m/s]:"},
    {60818, u"v max [m/s]:"},
    {60819, u"Create"},
    {60820, u"v [m/s]"},
    {60821, u"R = %d"},
    {60822, u"Upload Conversion Curves"},
    {60823, u"Slot %d:"},
    {60824, u"Upload"},
    {60825, u"Upload All"},
    {60826, u"Delete All"},
    {60827, u"Change Conversion Curve"},
    {60828, u"Curve:"},
    {60829, u"Reading the curve slots of the instrument..."},
    {60830, u"Writing the curve slots of the instrument..."},
    // Poisson's ratio and E-modulus
    {60831, u"Calculate Poisson's Ratio + E-Modulus"},
    {60832, u"P-Wave Velocity (Vp):"},
    {60833, u"S-Wave Velocity (Vs):"},
    {60834, u"Poisson's ratio (\u03bd):"},
    {60835, u"Density of material (\u03f1)"},
    {60836, u"E-Modulus (E):"},
    {60837, u"kg/m3"},
    {60838, u"?"},
    {60839, u"Density of Material"},
    {60840, u"Density [kg/m3]:"},
    {60841, u"%s/s"},
    {60842, u"Curve type"},
    {60843, u"Valid range"},
    // live view strip and its advanced settings
    {60850, u"Distance:"},
    {60851, u"Velocity:"},
    {60852, u"Amplitude:"},
    {60853, u"Rx probe gain:"},
    {60854, u"Time frame:"},
    {60855, u"Advanced settings ..."},
    {60856, u"Interval (hh::mm:ss):"},
    {60857, u"Number of events:"},
    {60858, u"Readings per event:"},
    {60859, u"Beep when measurement has been captured (for intervals > 4s)"},
    {60860, u"Continuous"},
    {60861, u"Limited number of readings:"},
    {60862, u"Start (F5)"},
    {60863, u"Stop (F6)"},
    {60864, u"Start (F7)"},
    {60865, u"Stop (F8)"},
    {60866, u"Next (F9)"},
    {60867, u"Auto scale"},
    {60868, u"Do signal averaging"},
    {60869, u"m/s"},
    {60870, u"ft/s"},
    {60871, u"Settings"},
    {60872, u"Data logging"},
    {60873, u"Live mode"},
    {60874, u"Advanced settings"},
    {60875, u"Probe "},
    {60876, u"Pulse width"},
    {60877, u"\u00B5s"},
    {60878, u"Correction factor"},
    {60879, u"Length Unit"},
    {60880, u"Compressive Strength Unit"},
    {60881, u"Conversion Curve"},
    {60882, u"Rebound Value (SONREB)"},
    {60883, u"%07ld,  Speed: %.1fkbps, %dbit\r\n\t    Cycle: %.3fs\r\n\t    Rate: %.2f/s, %.2f/s"},
    {60884, u"\r\n\t    Trig.: %.3fs"},
    {60885, u"Time since Start"},
    {60886, u"Velocity"},
    {60887, u"Time 1"},
    {60888, u"s"},
    {60889, u"Live View"},
    {60890, u"Trend"},
    // a serial port the user may not open
    {60900, u"Permission denied opening %s. Serial ports need the user in the dialout group: "
            u"sudo usermod -aG dialout $USER, then log in again."},
    // a curve file named on the desktop program's command line
    {60901, u"The curve %s from %s is in the curve library."},
    {60920, u"Excellent"},
    {60921, u"Good"},
    {60922, u"Medium"},
    {60923, u"Doubtful"},
    {60924, u"P- and S-wave"},
    {60925, u"P-wave only"},
    {60926, u"Shear modulus (G):"},
    {60927, u"Bulk modulus (K):"},
    {60928, u"ν assumed: 0 to 0.49"},
    {60929, u"ν must be 0 to 0.49"},
    {60930, u"Quality grading"},
    {60931, u"&Grade objects by pulse velocity"},
    {60932, u"Name"},
    {60933, u"Lower bound [km/s]"},
    {60934, u"Colour"},
    {60935, u"&Add band"},
    {60936, u"Re&move band"},
    {60937, u"De&fault"},
    {60938, u"Every band needs a name."},
    {60939, u"Each band's lower bound must be below the bound of the band above it."},
    {60940, u"A lower bound must be a number of 0 or more, in km/s (for example 3.5)."},
    {60941, u"Colour of the Band"},
    {60942, u"Grade: %s"},
    {60943, u"Grades by velocity"},
    {60944, u"No grade"},
    {60945, u"Add a grade column (quality by velocity)"},
    {60946, u"Waiting for the instrument to finish sending before the next command..."},
    {60947, u"Instrument connection"},
    {60948, u"Fast &link for transfers (up to 200000 baud)"},
    {60949, u"Downloads, deletes and curve transfers switch the link to the fastest rate the instrument takes and back to 115200 baud afterwards. Turn this off when transfers fail, for example on a poor or long cable: they then stay at 115200 baud."},
    {60950, u"The live view is measuring. Stop its run first, then try again."},
    {60951, u"An instrument command is running. Start the live view's run when it has ended."},
    {60970, u"AIC"},
    {60971, u"Suggested Time 1:"},
    {60972, u"Use suggested Time 1"},
    {60973, u"Suggest a first arrival (AIC) in the waveform"},
    // the live view's interval fields, as assistive technology names them
    {60974, u"Interval hours"},
    {60975, u"Interval minutes"},
    {60976, u"Interval seconds"},
    {60977, u"The instrument stopped answering during the download. The data on the instrument and the open "
            u"project are unchanged. Check the cable and the instrument, then try again."},
    // the port page's list of the computer's serial ports
    {60978, u"Serial ports fo&und:"},
    {60979, u"The serial ports of this computer with the COM numbers the program gives them. Click one to "
            u"search only that port."},
    {60980, u"No serial port found. Connect the instrument's cable or adapter."},
    {60981, u"The instrument sent more than the %d bytes one download can take, so nothing was downloaded. The "
            u"data on the instrument and the open project are unchanged."},
    // counts with their nouns (Strings::Counted)
    {60982, u"%d object"},
    {60983, u"%d objects"},
    {60984, u"%d curve"},
    {60985, u"%d curves"},
    {60986, u"%d object of %d is already downloaded."},
    {60987, u"The instrument is still sending. Its link is set back to 115200 baud in the background (process %d); the port is free again when that is done."},
    {60988, u"The instrument stays at the fast link until it has finished sending; the next connection finds it there."},
    {60989, u"Object %d of %d"},
    {60990, u"%s is being changed by another program. Try again when it is done."},
    {60991, u"%s was changed by another program since it was opened or saved here. Replace it with this project?"},
    {60992, u"The UpgradeTool setting in %s is not used: other users can change the file or its folder. Make them yours alone (chmod 600 %s; chmod go-w on the folder), then start the upgrade again."},
    {60993, u"The program did not finish its last start with the language pack %s, so it speaks English now. If the pack is damaged, replace it; then choose the language again under Settings."},
    {60994, u"%s was changed by another program. Saving here asks before it replaces that file."},
    {60995, u"not graded: semi-direct"},
    {60996, u"not graded: indirect"},
    {60997, u"not graded: surface"},
    {60998, u"not graded: crack depth"},
    {60999, u"not graded: no velocity"},
    // the Poisson calculator's velocities that describe no material, shown below the edit
    {61000, u"Enter a velocity greater than 0."},
    {61001, u"Must be less than Vp: Vs \u2265 Vp gives no Poisson's ratio."},
    {61002, u"Must be less than Vp/\u221a2 \u2248 %.0f\u00a0%s: a larger Vs gives \u03bd \u2264 0."},
    {61020, u"One picture of the chosen objects would be %d × %d pixels."},
    {61021, u"A file of this type holds at most %d pixels a side."},
    {61022, u"Its BMP file would be larger than 2 GB, more than BMP readers take."},
    {61023, u"Many picture programs cannot open a picture wider or taller than %d pixels."},
    {61024, u"Many picture programs cannot open a picture of more than %d million pixels."},
    {61025, u"Export each object to a file of its own instead?"},
    {61026, u"Separate files"},
    {61060, u"not graded: below %.0f m/s"},
    {61061, u"Grade semi-direct, indirect and surface readings with these bands too"},
    {61062, u"The bands apply to direct transmission. Semi-direct, indirect and surface readings are marked \"not graded\"; crack depth readings are never graded."},
    {61063, u"The bands apply to every reading with a velocity; crack depth readings are never graded."},
    {61064, u"Client"},
    {61065, u"Structure / element"},
    {61066, u"Location"},
    {61067, u"Tested by"},
    {61068, u"Test date"},
    {61069, u"Standard followed"},
    {61070, u"%s – page %d of %d"},
    {61071, u"Summary: %s"},
    {61072, u"Statistic"},
    {61073, u"Value"},
    {61074, u"Coefficient of variation"},
    {61075, u"Time 1 = %.1f µs"},
    {61076, u"Suggested first arrival (AIC) = %.1f µs"},
    {61077, u"Signature"},
    {61079, u"Report details"},
    {61080, u"Summary pages"},
    {61081, u"Waveforms of the selected objects (%d)"},
    {61082, u"These fields head every report of this project and are saved with it."},
    {61083, u"The summary is empty: add objects to it to print its pages."},
    {61084, u"%s: path length %s, transit time %s, velocity %s"},
    {61085, u"%s, or a type the bands do not apply to"},
    // survey test points
    {61100, u"Element"},
    {61101, u"X"},
    {61102, u"Y"},
    {61103, u"\"%s\" is not a number. X and Y take a length in %s, such as 1.25; "
            u"an empty cell clears the test point."},
    {61104, u"%s lies too far out: X and Y reach at most %s either way."},
    {61105, u"An element name has at most %d characters."},
    {61106, u"Test point columns (Element, X, Y)"},
    {61107, u"Lay out test points..."},
    {61108, u"Clear test points"},
    {61109, u"Clear the test points of %s?"},
    {61110, u"Test points"},
    {61111, u"Import test points..."},
    {61112, u"Export test points..."},
    {61113, u"%d rows × %d columns need %d objects; %d chosen. "
            u"Add %d to the choice, or make the grid smaller."},
    {61114, u"%d rows × %d columns take %d objects; %d chosen. "
            u"Take %d out of the choice, or make the grid larger."},
    {61115, u"The grid reaches beyond %s: make the spacing smaller."},
    {61116, u"Rows and columns take whole numbers from 1 to %d, the spacing a length above 0."},
    {61117, u"Lay out test points"},
    {61118, u"Rows:"},
    {61119, u"Columns:"},
    {61120, u"Spacing in x (%s):"},
    {61121, u"Spacing in y (%s):"},
    {61122, u"First point:"},
    {61123, u"Top left"},
    {61124, u"Top right"},
    {61125, u"Bottom left"},
    {61126, u"Bottom right"},
    {61127, u"Serpentine: every other row runs back"},
    {61128, u"Element:"},
    {61129, u"%d rows × %d columns: a test point on each of the %d chosen objects, in their order."},
    {61130, u"Test points already set on %s are replaced."},
    {61131, u"x grows to the right, y upward; the bottom-left point lies at 0, 0."},
    {61132, u"The spacing \"%s\" is not a number: type a length such as 0.5."},
    {61133, u"Line %d: expected 4 fields (id, element, x, y), found %d."},
    {61134, u"Line %d: the id \"%s\" is not a whole number from 0 to 4294967295."},
    {61135, u"Line %d: %s \"%s\" is not a number."},
    {61136, u"Line %d: the element name is longer than %d characters."},
    {61137, u"Line %d: a field in quotes does not end."},
    {61138, u"The file holds no test points (lines of id, element, x, y)."},
    {61139, u"Line %d: %s %s lies beyond %s."},
    {61140, u"No object has these ids; their lines were left out: %s."},
    {61141, u"Several objects carry these ids; their lines went to them in the project's order: %s."},
    {61142, u"More lines name these ids than objects carry them; the extra lines were left out: %s."},
    {61143, u"%s and %d more"},
    {61144, u"The file changes the test points already set on %s. Replace them?"},
    {61145, u"Test points set on %s."},
    {61146, u"No line of the file names an object of this project; nothing was changed."},
    {61147, u"The file %s could not be read: %s"},
    {61148, u"Test points (*.csv *.txt);;All files (*)"},
    {61149, u"The test points could not be written to %s: %s"},
    {61150, u"Test points set on %s in %s."},
    {61151, u"Test points cleared on %s in %s."},
    {61152, u"Test points of %s written to %s."},
    {61153, u"None of the chosen objects has a test point: %s is unchanged."},
    {61200, u"Map"},
    {61201, u"Element:"},
    {61202, u"Show:"},
    {61203, u"No object of this project has a test point yet. Give objects an element and a position x, y on its face, and the element's survey map shows here."},
    {61204, u"No values between the points: fewer than three points have a value, or they lie on one line."},
    {61205, u"no value"},
    {61206, u"not graded"},
    {61207, u"grading limit"},
    {61208, u"%s – %s"},
    {61209, u"%s – %s [%s]"},
    {61210, u"%s [%s]"},
    {61211, u"(unnamed element)"},
    {61212, u"Export PNG..."},
    {61213, u"Export SVG..."},
    {61214, u"SVG drawing"},
    {61215, u"Survey map"},
    {61216, u"The map could not be written to %s: %s"},
    {61217, u"Survey map: %s"},
    {61218, u"Object %s: %s"},
    {61300, u"The archive %s could not be opened: %s"},
    {61301, u"Nothing was added to the archive %s: %s"},
    {61302, u"The archive %s could not be searched: %s"},
    {61303, u"The archived objects could not be read from %s: %s"},
    {61304, u"another program is writing to it; try again later"},
    {61305, u"it may not be written here (%s)"},
    {61306, u"the connection to the server was lost (%s)"},
    {61307, u"it was stopped"},
    {61308, u"it was made by a newer version of the program (archive layout %d; this version knows up to %d)"},
    {61309, u"the archived object of record %s is damaged"},
    {61310, u"record %s is not in the archive"},
    {61311, u"The password in ArchiveUrl of %s is not used: other users can read or change the file or its folder. Make them readable by you alone (chmod 600 %s), or keep the password in the password file of PostgreSQL (~/.pgpass)."},
    {61312, u"Record"},
    {61313, u"Serial number"},
    {61314, u"Object ID"},
    {61315, u"Measured"},
    {61316, u"Revision"},
    {61317, u"Type"},
    {61318, u"Name"},
    {61319, u"Comment"},
    {61320, u"Element"},
    {61321, u"X [m]"},
    {61322, u"Y [m]"},
    {61323, u"Velocity [m/s]"},
    {61324, u"Strength [MPa]"},
    {61325, u"Grade"},
    {61326, u"Curve"},
    {61327, u"Time 1 [µs]"},
    {61328, u"Distance [m]"},
    {61329, u"Instrument"},
    {61330, u"Firmware"},
    {61331, u"Project file"},
    {61332, u"Added by"},
    {61333, u"Added"},
    {61334, u"Adding %s to the archive %s"},
    {61335, u"%s to the archive %s: %d new, %d as new revisions, %d archived already"},
    {61336, u"%s from the archive written to %s"},
    {61337, u"No archived record matches."},
    {61338, u"Measurement archive"},
    {61339, u"&Archive..."},
    {61340, u"Archive: %s"},
    {61341, u"Find"},
    {61342, u"&Serial number:"},
    {61343, u"&Element:"},
    {61344, u"Te&xt in name or comment:"},
    {61345, u"&From:"},
    {61346, u"&To:"},
    {61347, u"&Velocity (m/s):"},
    {61348, u"Stre&ngth (MPa):"},
    {61349, u"to"},
    {61350, u"&Grade:"},
    {61351, u"&Latest revision only"},
    {61352, u"F&ind"},
    {61353, u"&Add open project"},
    {61354, u"&Open as project"},
    {61355, u"Export &CSV..."},
    {61356, u"Sto&p"},
    {61357, u"Close"},
    {61358, u"%d record found"},
    {61359, u"%d records found"},
    {61360, u"The first %d records are shown; narrow the search to see the others."},
    {61361, u"Searching..."},
    {61362, u"Adding to the archive: %d of %d"},
    {61363, u"The open project holds no objects."},
    {61364, u"%s the lower bound is above the upper bound."},
    {61365, u"Reading the archived objects..."},
    {61366, u"%s written."},
    {61367, u"Measurement archive"},
    {61368, u"Arc&hive:"},
    {61369, u"An archive file, or postgresql://server/database for a lab's server. Empty: %s"},
    {61370, u"Add e&very download to the archive"},
    {61371, u"Choose the archive file"},
    {61372, u"Archive files"},
    {61373, u"Download archived: %d new, %d as new revisions, %d archived already"},
    {61374, u"Archiving the download: %d of %d"},
    {61375, u"%s \"%s\" is not a number."},
    {61376, u"The archive's location cannot be used: %s"},
    {61377, u"Opens the chosen records, or all found when none is chosen."},
    {61378, u"&Pick a file..."},
    {61379, u"out of memory"},
    {61380, u"an unforeseen failure (%s)"},
    {61381, u"a text of an object is longer than a record holds (65535 characters)"},
};

// Compares each pair of neighbours and requires strictly rising ids, which catches both a
// misplaced entry and a repeated id. It runs at compile time. Example: {1025} followed by {1030}
// passes, {1030} followed by {1025} fails, and two entries with 60205 also fail.
constexpr bool IsSortedAndUnique()
{
    // Starting at 1 pairs every entry with the one before it. A table of one entry passes
    // trivially.
    for (std::size_t i = 1; i < std::size(kTable); ++i) {
        // The >= test rejects equal ids as well as falling ones, so one id can never carry two
        // texts.
        if (kTable[i - 1].id >= kTable[i].id) return false;
    }
    return true;
}
// The build stops here rather than the lookup quietly missing texts once the binary search meets
// an unsorted table.
static_assert(IsSortedAndUnique(), "string table entries must be sorted by id, each id once");

// For each entry of the SONARK_STRING_IDS list, this turns its name into the constant
// StringId::name followed by a comma. The id argument is not used, because the constant's value is
// read from StringId.
#define SONARK_NAMED_ID(name, id) StringId::name,
// The named ids in the order the list gives them. The checks below compare this array with kTable.
constexpr int kNamedIds[] = {SONARK_STRING_IDS(SONARK_NAMED_ID)};
#undef SONARK_NAMED_ID

// The first named id that does not follow the one before it (two names for one
// id, or out of order); 0 when there is none.
constexpr int FirstNamedIdOutOfOrder()
{
    // Same neighbour walk as IsSortedAndUnique, applied to the named ids.
    for (std::size_t i = 1; i < std::size(kNamedIds); ++i) {
        // Returns the later id of the first bad pair, that is, the one that is not above its
        // predecessor.
        if (kNamedIds[i - 1] >= kNamedIds[i]) return kNamedIds[i];
    }
    // Zero here means the whole list is strictly rising.
    return 0;
}
// FirstNamedIdWithoutText below depends on the named ids being strictly rising, so this check must
// hold first.
static_assert(FirstNamedIdOutOfOrder() == 0, "StringIds.h: names sorted by id, each id named once");

// The first named id the table has no text for; 0 when every one has a text.
constexpr int FirstNamedIdWithoutText()
{
    // Both arrays are strictly rising (the two checks above), so one forward pass is enough and t
    // never moves back. Example: named ids 12 and 20 against table ids 11, 12, 13 … 20 move t from
    // 0 to 1 for 12, then forward to the 20 entry.
    std::size_t t = 0;
    // Each named id resumes the table scan where the previous id stopped.
    for (const int id : kNamedIds) {
        while (t < std::size(kTable) && kTable[t].id < id) ++t;
        // The table ran out, or its next id is larger, so this name has no text and the id is
        // returned at once.
        if (t == std::size(kTable) || kTable[t].id != id) return id;
    }
    // Every named id was found in the table.
    return 0;
}
// A name added to StringIds.h without a matching table entry fails the build here, so Load never
// returns an empty text for a named id.
static_assert(FirstNamedIdWithoutText() == 0, "StringIds.h: every named id has a text in the table");

}  // namespace

// The span views the static constexpr array, which lives as long as the program, so callers may
// keep it. It has no allocation and cannot throw.
std::span<const Entry> BuiltInTable() noexcept
{
    return kTable;
}

}  // namespace Strings::detail
