#ifndef BREVADO_SETTINGS_SETTINGDOCUMENT_H
#define BREVADO_SETTINGS_SETTINGDOCUMENT_H

// Where the setting items reach an album document: its view document and
// its cover contents. Kept apart from the items, so that the items' text
// forms can be built and fuzzed without the album document.

class CContent;
class CCustomOpf;
class CFlipdoc;

// The document's view document; null for a null document.
CFlipdoc* ViewDocumentOf(CCustomOpf* document);
// The front or back cover of the album document the view document knows;
// null when there is none.
CContent* CoverContentOf(CFlipdoc* viewDocument, bool front);

#endif
