#pragma once
// Brings the display up, with what placing a reply on the clipboard needs, before a request whose
// reply goes there is taken (a clipboard request carried, a poll request's control file taken).
// The toolkit does not survive memory running out: it aborts, saying why itself, or at times
// faults without a word. A fault while it comes up is said here, once, and the runtime then ends
// as it would have: the request is still where it was.
bool BringDisplayUp();
