#pragma once
// Language pack files as the program reads them: the whole file, checked
// (QmFileCheck.h), then handed to a translator from memory, so that what
// was checked is what is used.

#include <QByteArray>
#include <QString>

class QTranslator;

/// The bytes of the file at `path` when it is a sound translation file of
/// a size a pack may have; empty otherwise (missing, unreadable, damaged).
QByteArray ReadSoundPack(const QString& path);

/// Loads checked bytes into `translator`; the bytes must outlive it.
bool LoadPack(QTranslator& translator, const QByteArray& bytes);
