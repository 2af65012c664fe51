// Zephyr notices: NUL-terminated text fields, summarised by class, instance
// and opcode.
#include <stdlib.h>
#include <string.h>

#include "interface.h"

static const struct tok z_types[] = {
    {0, "unsafe"},   {1, "unacked"},  {2, "acked"},      {3, "hm-ack"}, {4, "hm-ctl"},
    {5, "serv-ack"}, {6, "serv-nak"}, {7, "client-ack"}, {8, "stat"},
    {0, nullptr},
};

static char z_buf[256];

// The field at *pptr (ending with a NUL inside the length and the captured
// data); moves past it. Null when it isn't whole.
static const char *parse_field(const u_char **pptr, int *len)
{
    const u_char *p = *pptr;
    const u_char *s = p;
    for (;;) {
        if (*len <= 0 || !CAPTURED(p, 1))
            return nullptr;
        u_char c = U8(p);
        p++;
        (*len)--;
        if (c == '\0')
            break;
    }
    *pptr = p;
    return (const char *)s;
}

// Packet text, visibly.
static void z_puts(const char *s)
{
    fn_print((const u_char *)s, nullptr);
}

static const char *z_triple(const char *c, const char *i, const char *r)
{
    snprintf(z_buf, sizeof(z_buf), "<%s,%s,%s>", c, i, *r ? r : "*");
    return z_buf;
}

static const char *str_to_lower(const char *string)
{
    size_t n = 0;
    for (; string[n] != '\0' && n < sizeof(z_buf) - 1; n++) {
        char c = string[n];
        z_buf[n] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    z_buf[n] = '\0';
    return z_buf;
}

static void z_print_lower(const char *fmt_prefix, const char *s)
{
    PRINT("%s", fmt_prefix);
    z_puts(str_to_lower(s));
}

void zephyr_print(const u_char *cp, int length)
{
    struct {
        const char *version, *numfields, *kind, *uid, *port, *auth, *authlen, *authdata,
            *cls, *inst, *opcode, *sender, *recipient, *format, *cksum, *multi, *multi_uid;
    } z;
    const u_char *p = cp;
    int len = length;

    if ((z.version = parse_field(&p, &len)) == nullptr)
        return;
    if (strncmp(z.version, "ZEPH", 4) != 0)
        return;
    const char **fields[] = {&z.numfields, &z.kind, &z.uid, &z.port, &z.auth, &z.authlen,
                             &z.authdata, &z.cls, &z.inst, &z.opcode, &z.sender, &z.recipient,
                             &z.format, &z.cksum, &z.multi, &z.multi_uid};
    for (const char **f : fields) {
        if ((*f = parse_field(&p, &len)) == nullptr) {
            PRINT(" [|zephyr] (%d)", length);
            return;
        }
    }
    int kind = (int)strtol(z.kind, nullptr, 16);

    PRINT(" zephyr");
    if (strncmp(z.version + 4, "0.2", 3) != 0) {
        PRINT(" v");
        z_puts(z.version + 4);
        return;
    }

    PRINT(" %s", tok2str(z_types, "type %d", kind));
    if (kind == 5) {
        const char *ackdata = parse_field(&p, &len);
        if (ackdata != nullptr && strcmp(ackdata, "SENT") != 0)
            z_print_lower("/", ackdata);
    }
    if (*z.sender) {
        PRINT(" ");
        z_puts(z.sender);
    }

    if (!strcmp(z.cls, "USER_LOCATE")) {
        if (!strcmp(z.opcode, "USER_HIDE"))
            PRINT(" hide");
        else if (!strcmp(z.opcode, "USER_UNHIDE"))
            PRINT(" unhide");
        else {
            PRINT(" locate ");
            z_puts(z.inst);
        }
        return;
    }
    if (!strcmp(z.cls, "ZEPHYR_ADMIN")) {
        z_print_lower(" zephyr-admin ", z.opcode);
        return;
    }
    if (!strcmp(z.cls, "ZEPHYR_CTL")) {
        if (!strcmp(z.inst, "CLIENT")) {
            if (!strcmp(z.opcode, "SUBSCRIBE") || !strcmp(z.opcode, "SUBSCRIBE_NODEFS") ||
                !strcmp(z.opcode, "UNSUBSCRIBE")) {
                PRINT(" %ssub%s", !strcmp(z.opcode, "UNSUBSCRIBE") ? "un" : "",
                      strcmp(z.opcode, "SUBSCRIBE_NODEFS") ? "" : "-nodefs");
                if (kind != 5) {
                    const char *c, *i, *r;
                    if ((c = parse_field(&p, &len)) != nullptr &&
                        (i = parse_field(&p, &len)) != nullptr &&
                        (r = parse_field(&p, &len)) != nullptr) {
                        PRINT(" ");
                        z_puts(z_triple(c, i, r));
                    }
                }
                return;
            }
            if (!strcmp(z.opcode, "GIMME"))
                PRINT(" ret");
            else if (!strcmp(z.opcode, "GIMMEDEFS"))
                PRINT(" gimme-defs");
            else if (!strcmp(z.opcode, "CLEARSUB"))
                PRINT(" clear-subs");
            else
                z_print_lower(" ", z.opcode);
            return;
        }
        if (!strcmp(z.inst, "HM")) {
            z_print_lower(" ", z.opcode);
            return;
        }
        if (!strcmp(z.inst, "REALM")) {
            if (!strcmp(z.opcode, "ADD_SUBSCRIBE"))
                PRINT(" realm add-subs");
            if (!strcmp(z.opcode, "REQ_SUBSCRIBE"))
                PRINT(" realm req-subs");
            if (!strcmp(z.opcode, "RLM_SUBSCRIBE"))
                PRINT(" realm rlm-sub");
            if (!strcmp(z.opcode, "RLM_UNSUBSCRIBE"))
                PRINT(" realm rlm-unsub");
            return;
        }
    }
    if (!strcmp(z.cls, "HM_CTL")) {
        z_print_lower(" hm_ctl ", z.inst);
        z_print_lower(" ", z.opcode);
        return;
    }
    if (!strcmp(z.cls, "HM_STAT")) {
        if (!strcmp(z.inst, "HMST_CLIENT") && !strcmp(z.opcode, "GIMMESTATS")) {
            PRINT(" get-client-stats");
            return;
        }
    }
    if (!strcmp(z.cls, "WG_CTL")) {
        z_print_lower(" wg_ctl ", z.inst);
        z_print_lower(" ", z.opcode);
        return;
    }
    if (!strcmp(z.cls, "LOGIN")) {
        if (!strcmp(z.opcode, "USER_FLUSH")) {
            PRINT(" flush_locs");
            return;
        }
        if (!strcmp(z.opcode, "NONE") || !strcmp(z.opcode, "OPSTAFF") ||
            !strcmp(z.opcode, "REALM-VISIBLE") || !strcmp(z.opcode, "REALM-ANNOUNCED") ||
            !strcmp(z.opcode, "NET-VISIBLE") || !strcmp(z.opcode, "NET-ANNOUNCED")) {
            z_print_lower(" set-exposure ", z.opcode);
            return;
        }
    }

    PRINT(" to ");
    z_puts(z_triple(z.cls, z.inst, z.recipient));
    if (*z.opcode) {
        PRINT(" op ");
        z_puts(z.opcode);
    }
}
