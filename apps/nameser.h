// DNS message layout constants (RFC 1035, RFC 2671, RFC 2673, RFC 6762).
#ifndef WIRELENS_NAMESER_H
#define WIRELENS_NAMESER_H

#define NS_HFIXEDSZ 12  // message header
#define NS_QFIXEDSZ 4   // QTYPE and QCLASS after a question name
#define NS_RRFIXEDSZ 10 // TYPE, CLASS, TTL and RDLENGTH after an owner name

// Header flag bits: first flags byte.
#define NS_QR 0x80
#define NS_OPCODE(b) (((b) >> 3) & 0xf)
#define NS_AA 0x04
#define NS_TC 0x02
#define NS_RD 0x01
// Second flags byte.
#define NS_RA 0x80
#define NS_Z 0x40
#define NS_AD 0x20
#define NS_CD 0x10
#define NS_RCODE(b) ((b) & 0xf)

#define NS_OP_IQUERY 1

// Top two bits of the first byte of a name element.
#define NS_INDIR_MASK 0xc0  // 11: compression pointer
#define NS_EDNS0_MASK 0x40  // 01: extended label
#define NS_EDNS0_ELT_BITLABEL 0x01
#define NS_OFFSET_MASK 0x3fff

// Resource-record types with their own data printer.
#define T_A 1
#define T_NS 2
#define T_CNAME 5
#define T_SOA 6
#define T_PTR 12
#define T_MX 15
#define T_TXT 16
#define T_AAAA 28
#define T_SRV 33
#define T_A6 38
#define T_DNAME 39
#define T_OPT 41
#define T_UNSPECA 104
#define T_TSIG 250

#define C_IN 1
// Multicast DNS: top bit of a question class (unicast response wanted) and
// of a record class (cache flush).
#define C_QU 0x8000
#define C_CACHE_FLUSH 0x8000

// EDNS0 extended flags: DNSSEC OK.
#define EDNS0_DO 0x8000

#endif
