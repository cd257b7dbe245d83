#pragma once

// What the add-channel wizard's tree offers: the channels of the built-in catalog or of the
// chosen OPML file, read as the channels file is read.

namespace tw {

class ChannelStore;
class PasswordProtector;
struct WizardData;

// Empties `data.parsed` and reads into it the catalog, or the file at `data.opmlPath` when the
// source is not the catalog. The store is only read: the settings in a file's head stay in the
// file. False, with nothing parsed, when the text cannot be read or is no OPML document.
bool ReadOfferedChannels(WizardData& data, const ChannelStore& store, PasswordProtector& passwords);

}  // namespace tw
