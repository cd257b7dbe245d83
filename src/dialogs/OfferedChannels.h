#pragma once

// What the add-channel wizard's tree offers: the channels of the built-in catalog or of the
// chosen OPML file, read as the channels file is read.

namespace tw {

class ChannelStore;
class PasswordProtector;
struct WizardData;

// Empties `data.parsed` and reads into it the catalog, or the file at `data.opmlPath` when the
// source is not the catalog. Settings in a file's head reach the running store, as a channels
// file's do, except that `nextID` never goes down. False, with nothing parsed, when the text
// cannot be read or is no OPML document.
bool ReadOfferedChannels(WizardData& data, ChannelStore& store, PasswordProtector& passwords);

}  // namespace tw
