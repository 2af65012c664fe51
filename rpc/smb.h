// SMB and NetBIOS: the field-descriptor interpreter and helpers shared by the
// SMB printer and the NetBIOS transports.
#ifndef WIRELENS_SMB_H
#define WIRELENS_SMB_H

#include <stdint.h>
#include <sys/types.h>

// Start of the message being printed: NetBIOS names are resolved and Unicode
// strings aligned relative to it. Set by every entry point before decoding.
extern const u_char *startbuf;

// Clears the length remembered by lb/ld/lD, so a packet never uses a length
// read from an earlier one.
void smb_reset_stringlen(void);

// Prints the fields of buf up to maxbuf as fmt describes; returns the
// position after the last field, or null when the capture ran out.
const u_char *smb_fdata(const u_char *buf, const char *fmt, const u_char *maxbuf, int unicodestr);
// Hex and text dump of len bytes (bounded by the capture).
void print_data(const u_char *buf, int len);

// Error texts, each in a static buffer valid until the next call.
const char *smb_errstr(int cls, int num);
const char *nt_errstr(uint32_t err);

// One SMB message from its 0xFF 'S' 'M' 'B' header; maxbuf ends its data.
void print_smb(const u_char *buf, const u_char *maxbuf);

#endif
