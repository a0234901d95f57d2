<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A small French pack of an older minor version (2.3): it must be
     neither used nor listed. -->
<TS version="2.1" language="fr_FR">
<context>
    <name></name>
    <message id="VersionInfo.FileVersion">
        <source>FileVersion</source>
        <translation>2.3.9.0</translation>
    </message>
    <message id="VersionInfo.ProductVersion">
        <source>ProductVersion</source>
        <translation>2.3.9.0</translation>
    </message>
    <message id="VersionInfo.InternalName">
        <source>InternalName</source>
        <translation>Français</translation>
    </message>
    <message id="1135">
        <source>Zelvar Sonarklink</source>
        <translation>Zelvar Sonarklink (français)</translation>
    </message>
</context>
</TS>
